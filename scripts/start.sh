#!/usr/bin/env bash
# Installs what building and running need (not what the tests need),
# builds the programs alone, without the tests and benchmarks (the app
# preset, in build-app/), and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

# The window needs a graphical session; say so plainly rather than leave it
# to Qt's message about platform plugins. A platform chosen by hand (say
# QT_QPA_PLATFORM=offscreen) is taken as it is.
if [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        cat >&2 <<'MESSAGE'
start.sh: there is no graphical session here: neither DISPLAY (X11) nor
WAYLAND_DISPLAY (Wayland) is set, so the window has nowhere to open.
Run this from a terminal inside a desktop session, or over ssh -X. To only
build, use: bash scripts/build.sh
MESSAGE
        exit 1
    fi
    if [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xprop >/dev/null && ! xprop -root >/dev/null 2>&1; then
        echo "start.sh: DISPLAY is $DISPLAY, but no X server answers there." >&2
        exit 1
    fi
fi

bash scripts/setup.sh
cmake --preset app >/dev/null
cmake --build --preset app --target sorviken
exec ./build-app/src/app/sorviken "$@"
