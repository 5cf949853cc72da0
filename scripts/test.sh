#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: once
# in the release build, and once more in the debug build with AddressSanitizer
# and UndefinedBehaviorSanitizer, where the first report stops the test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc)
ctest --preset default -j "$jobs"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
