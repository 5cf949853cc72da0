#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: once
# in the release build, once more in the debug build with AddressSanitizer
# and UndefinedBehaviorSanitizer, where the first report stops the test, and
# then the fuzz targets for a short run each (clang and libFuzzer). Before
# that, the formatting is checked, and at the end the build without the
# window is built and tested.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh
jobs=$(nproc)
ctest --preset default -j "$jobs"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
cmake --preset no-window >/dev/null
cmake --build --preset no-window -j "$jobs"
ctest --preset no-window -j "$jobs"
