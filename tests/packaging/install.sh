#!/usr/bin/env bash
# `cmake --install --strip` into a scratch root puts both programs, stripped,
# and the desktop files in their usual places.
# Usage: install.sh BUILD-DIR APPLICATION-ID ICON-SIZE...
source "$(dirname "$0")/common.sh"
need cmake file identify
build=$1 id=$2
shift 2
icon_sizes=("$@")

root=$scratch/root
cmake --install "$build" --prefix "$root/usr" --strip >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"

expected=(
    usr/bin/sorviken
    usr/bin/sorviken-convert
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/sorviken.1.gz
    usr/share/man/man1/sorviken-convert.1.gz
    usr/share/bash-completion/completions/sorviken-convert
    usr/share/bash-completion/completions/sorviken
    usr/share/doc/sorviken/copyright
    usr/share/doc/sorviken/changelog.gz
    usr/libexec/sorviken/sorviken-shell-clipboard
    usr/share/gnome-shell/extensions/sorviken@sorviken.org/clipboardKeeper.js
    usr/share/gnome-shell/extensions/sorviken@sorviken.org/prefs.js
    usr/share/gnome-shell/extensions/sorviken@sorviken.org/prefsPages.js
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
    [ -f "$root/$path" ] || fail "$path was not installed"
done

# The extension runs the installed programs, by the paths its metadata names.
metadata=$root/usr/share/gnome-shell/extensions/sorviken@sorviken.org/metadata.json
for named in "$root/usr/bin/sorviken-convert" "$root/usr/libexec/sorviken/sorviken-shell-clipboard"; do
    grep -qF "\"$named\"" "$metadata" || fail "the extension's metadata does not name $named: $(cat "$metadata")"
done

for program in sorviken sorviken-convert; do
    [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
    description=$(file -b "$root/usr/bin/$program")
    [[ $description == *ELF* && $description == *", stripped"* ]] ||
        fail "$program is not a stripped program: $description"
done
[ "$("$root/usr/bin/sorviken-convert" --version | sed -n 1p)" = "sorviken-convert (Сорвикен) $(sed -n 's/.*release version="\([^"]*\)".*/\1/p' "$root/usr/share/metainfo/$id.metainfo.xml")" ] ||
    fail "the installed sorviken-convert does not report the release's version"

for size in "${icon_sizes[@]}"; do
    picture="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(identify -format '%wx%h' "$picture")" = "${size}x${size}" ] ||
        fail "$picture is $(identify -format '%wx%h' "$picture"), not ${size}x${size}"
done
gzip -t "$root/usr/share/man/man1/sorviken.1.gz" "$root/usr/share/doc/sorviken/changelog.gz" ||
    fail "a compressed file is damaged"
echo "ok: installed into $root"
