#!/usr/bin/env bash
# The bash completion of sorviken-convert offers what the command line takes.
# Usage: completion.sh COMPLETION-SCRIPT
source "$(dirname "$0")/common.sh"
completion=$1
# shellcheck source=/dev/null
source "$completion"

[ "$(complete -p sorviken-convert)" = "complete -F _sorviken_convert sorviken-convert" ] ||
    fail "sorviken-convert is not completed by _sorviken_convert"

mkdir "$scratch/texts"
touch "$scratch/texts/notes.txt" "$scratch/texts/old.txt"
cd "$scratch"

# completes EXPECTED WORD...: completing the last WORD offers EXPECTED.
completes() {
    local expected=$1
    shift
    COMP_WORDS=(sorviken-convert "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _sorviken_convert
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    [ "$offered" = "$expected" ] || fail "after '$*' offered '$offered', expected '$expected'"
}

completes "--auto --encoding --eng-rus --full --help --layouts --no-user-words --rus-eng --version " -
completes "--encoding --eng-rus " --e
# Only one direction is allowed: once one is given, none is offered again.
completes "--encoding --help --no-user-words --version " --full -
completes "--encoding --help --layouts --no-user-words --version " --auto -
completes "--auto --encoding --help --no-user-words --version " --layouts us,ua -
completes "--encoding --help --no-user-words --version " --layouts us,ua --auto -
completes "--encoding --help --no-user-words --version " --eng-rus --encoding utf-8 -
completes "us,by us,ua " --layouts us
completes "ua,us " --layouts ua
completes "utf-8 windows-1251 " --eng-rus --encoding ""
completes "windows-1251 " --eng-rus --encoding w
completes "texts/notes.txt " --rus-eng texts/n
completes "texts/notes.txt texts/old.txt " --rus-eng texts/
# After --, a dash starts a file name.
touch -- "-odd.txt"
completes "-odd.txt " --full -- -o
echo "ok: $completion"
