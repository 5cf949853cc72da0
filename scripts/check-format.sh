#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format
# says, with clang-format 14. With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
    echo "check-format: clang-format 14 is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
if ! "$formatter" --version | grep -q 'version 14\.'; then
    echo "check-format: $formatter is not clang-format 14" >&2
    exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in')
if [ "${1:-}" = "--fix" ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
    echo "check-format: run scripts/check-format.sh --fix to format the files above" >&2
    exit 1
fi
