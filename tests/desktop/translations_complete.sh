#!/usr/bin/env bash
# Every message of the desktop side that goes through Qt's translation
# system has its Russian translation: the sources are read again into a
# copy of the .ts file, which must then hold no unfinished or vanished
# entry.
# Usage: translations_complete.sh LUPDATE SOURCE-DIR
set -euo pipefail
lupdate=$1 desktop=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$desktop/translations/sorviken_ru.ts" "$work/sorviken_ru.ts"
mapfile -t sources < <(grep -l 'tr(\|translate(' "$desktop"/*.cpp)
"$lupdate" -locations none "${sources[@]}" -ts "$work/sorviken_ru.ts" >"$work/lupdate.log" 2>&1 ||
    { cat "$work/lupdate.log"; exit 1; }
untranslated=$(grep -B2 'type="unfinished"\|type="vanished"\|type="obsolete"' "$work/sorviken_ru.ts" |
    grep -o '<source>.*</source>' || true)
if [ -n "$untranslated" ]; then
    echo "FAIL: messages without their Russian translation in src/desktop/translations/sorviken_ru.ts" \
        "(or no longer in the sources):"
    echo "$untranslated"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "every message has its translation: $(grep -c '<message>' "$work/sorviken_ru.ts") in all"
