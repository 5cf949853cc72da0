#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: once
# in the release build with warnings as errors (the ci preset), once more in
# the debug build with AddressSanitizer and UndefinedBehaviorSanitizer,
# where the first report stops the test, and then the fuzz targets for a
# short run each (clang and libFuzzer). Before that, the formatting is
# checked, and at the end the build without the window is built and tested.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/check-format.sh
jobs=$(nproc)
for preset in ci debug fuzz no-window; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$jobs"
done
