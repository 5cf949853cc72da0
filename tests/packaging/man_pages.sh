#!/usr/bin/env bash
# Each manual page renders without a single warning, read as UTF-8 for a
# UTF-8 terminal, as man does it. Usage: man_pages.sh PAGE...
source "$(dirname "$0")/common.sh"
need groff
[ $# -gt 0 ] || fail "no pages given"
for page in "$@"; do
    warnings=$(groff -ww -man -z -k -Tutf8 "$page" 2>&1) || fail "groff failed on $page: $warnings"
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
    # The page is about its own program and shows it in the NAME section.
    program=$(basename "$page" .1)
    text=$(groff -man -k -Tutf8 -P -c "$page" 2>/dev/null | sed 's/.\x08//g')
    grep -qE "^ *$program +- " <<<"$text" || fail "$page has no NAME line for $program"
    echo "ok: $page"
done
