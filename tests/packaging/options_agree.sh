#!/usr/bin/env bash
# Each program's own list of options, as its --help gives it, is the list
# its manual page's synopsis and its bash completion give, so that none of
# them can drift from the program.
# Usage: options_agree.sh PROGRAM MAN-PAGE COMPLETION-SCRIPT COMPLETION-FUNCTION
source "$(dirname "$0")/common.sh"
program=$1 man_page=$2 completion=$3 function=$4
need groff

# The --long options in a text, one a line, sorted.
long_options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }

# --help's usage lines and its table of options, not the examples in its prose.
name=$(basename "$program")
from_help=$("$program" --help | grep -E "^Usage: |^ +$name |^ *--[a-z]" | long_options)
[ -n "$from_help" ] || fail "$program --help names no options"

# The synopsis of the rendered page, up to its DESCRIPTION.
from_man=$(groff -man -Tutf8 -P-c "$man_page" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' |
    sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | long_options)
# The page's OPTIONS describe every option, each in a heading of its own.
from_options=$(groff -man -Tutf8 -P-c "$man_page" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' |
    sed -n '/^OPTIONS/,/^[A-Z][A-Z ]*$/p' | long_options)

# shellcheck source=/dev/null
source "$completion"
COMP_WORDS=("$(basename "$program")" --)
COMP_CWORD=1
COMPREPLY=()
"$function"
from_completion=$(printf '%s\n' "${COMPREPLY[@]}" | long_options)

compare() {
    [ "$2" = "$from_help" ] ||
        fail "$1 lists $(tr '\n' ' ' <<<"$2"), where $program --help lists $(tr '\n' ' ' <<<"$from_help")"
}
compare "the manual page's synopsis" "$from_man"
for option in $from_help; do
    grep -qx -- "$option" <<<"$from_options" || fail "the manual page's OPTIONS do not describe $option"
done
compare "the bash completion" "$from_completion"
echo "ok: $program"
