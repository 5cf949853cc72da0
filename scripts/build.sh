#!/usr/bin/env bash
# Configures and builds the project in build/, with its tests and
# benchmarks (the default preset), on every core.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default
