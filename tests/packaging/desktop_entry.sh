#!/usr/bin/env bash
# The desktop entry is valid and names the program by the application id
# everywhere the desktop matches it: its file name, the icon and the window
# class. Usage: desktop_entry.sh ENTRY APPLICATION-ID TITLE
source "$(dirname "$0")/common.sh"
need desktop-file-validate
entry=$1 id=$2 title=$3

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate has remarks: $report"

[ "$(basename "$entry")" = "$id.desktop" ] || fail "the entry is $(basename "$entry"), not $id.desktop"
expect_value() {
    local value
    value=$(desktop_value "$entry" "$1")
    [ "$value" = "$2" ] || fail "$1 is '$value', expected '$2'"
}
expect_value Name "$title"
expect_value Icon "$id"
expect_value StartupWMClass "$id"
expect_value Exec sorviken
expect_value Type Application
# A comment in English and one in Russian.
[ -n "$(desktop_value "$entry" Comment)" ] || fail "no Comment"
[[ $(desktop_value "$entry" 'Comment\[ru\]') == *[а-я]* ]] || fail "no Russian Comment[ru]"
[[ $(desktop_value "$entry" Categories) == *Utility* ]] || fail "not in the Utility category"
echo "ok: $entry"
