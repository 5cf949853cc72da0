# Shared steps of the packaging tests: each script sources this file.
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

test_name=$(basename "$0" .sh)
readonly skip_status=77

fail() {
    printf 'FAIL %s: %s\n' "$test_name" "$*" >&2
    exit 1
}

skip() {
    printf 'SKIP %s: %s\n' "$test_name" "$*"
    exit "$skip_status"
}

# need TOOL...: every tool is there (scripts/setup.sh installs them), or the
# test is skipped with the reason.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is missing: run scripts/setup.sh"
    done
}

# A scratch directory, removed when the test ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/sorviken-$test_name.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The value of KEY in the [Desktop Entry] group of a desktop entry.
desktop_value() {
    sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1"
}
