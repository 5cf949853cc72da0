#!/usr/bin/env bash
# The bash completion of sorviken offers the options that go with what is on
# the line already.
# Usage: desktop_completion.sh COMPLETION-SCRIPT
source "$(dirname "$0")/common.sh"
completion=$1
# shellcheck source=/dev/null
source "$completion"

[ "$(complete -p sorviken)" = "complete -F _sorviken sorviken" ] ||
    fail "sorviken is not completed by _sorviken"

# completes EXPECTED WORD...: completing the last WORD offers EXPECTED.
completes() {
    local expected=$1
    shift
    COMP_WORDS=(sorviken "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _sorviken
    local offered=
    ((${#COMPREPLY[@]} == 0)) || offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    [ "$offered" = "$expected" ] || fail "after '$*' offered '$offered', expected '$expected'"
}

completes "--auto --background --eng-rus --fix-selection --full --help --hotkey --no-layout-switch --pause --resume --rus-eng --settings --version " --
completes "--pause " --pa
completes "" --settings --
completes "" --resume --
completes "--fix-selection --full " --f
completes "--auto --eng-rus --full --no-layout-switch --rus-eng " --fix-selection --
completes "--no-layout-switch " --fix-selection --eng-rus --
completes "" --fix-selection --auto --no-layout-switch --
completes "--auto --eng-rus --full --rus-eng " --fix-selection --no-layout-switch --
completes "--background --fix-selection " --rus-eng --
completes "--background --fix-selection " --no-layout-switch --
completes "--auto --eng-rus --full --hotkey --no-layout-switch --rus-eng " --background --
completes "--hotkey --no-layout-switch " --background --auto --
completes "--auto --eng-rus --full --no-layout-switch --rus-eng " --background --hotkey Pause --
completes "--background " --hotkey=F9 --
completes "Ctrl+Shift+K " --background --hotkey C
completes "-display -name -platform -reverse -style " -
completes "-display -name -platform -reverse -style " --background -
completes "offscreen " -platform o
completes "Fusion " -style F
echo "ok: $completion"
