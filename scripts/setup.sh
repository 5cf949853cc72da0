#!/usr/bin/env bash
# Installs the Debian packages that a job needs, and only those missing:
#   scripts/setup.sh            what builds and runs the programs
#   scripts/setup.sh --tests    and what the tests build with and drive: the
#                               test frameworks, the sanitizers' compiler,
#                               X11 and Wayland sessions, and the real
#                               programs the end-to-end tests use
# Runs apt-get as root, or through sudo, and says what it installs.
set -euo pipefail

usage() {
    echo "usage: $0 [--tests]" >&2
    exit 2
}

# Building: the compiler and build tools, Qt 6, the X11 and Wayland client
# libraries, libxkbcommon and xkeyboard-config (the built-in layout pairs
# are read from it at build time, any other pair at run time), the word
# lists the language model is made from, what the icons, the manual pages
# and the GNOME extension's settings are made with, and Qt's translation
# tools, which build the messages in Russian.
# Running: Qt's platform plug-ins, for X11 and for Wayland.
build_and_run=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-wayland
    libxcb1-dev libxcb-xtest0-dev libxcb-xfixes0-dev libxcb-res0-dev libxcb-xkb-dev x11proto-dev
    libwayland-dev libxkbcommon-dev xkb-data plasma-wayland-protocols libicu-dev
    aspell aspell-ru hunspell-ru hunspell-uk wukrainian hunspell-be hunspell-tools wamerican
    librsvg2-bin libglib2.0-bin
    qt6-l10n-tools qt6-tools-dev
)

# Testing: the frameworks and the fuzzers' compiler; a headless X server,
# a window manager and the tools that type and read the clipboard; the
# compositors and desktops the fix is tested under, and the programs it is
# tested in; what checks the packages.
tests=(
    libgtest-dev libgmock-dev libbenchmark-dev libxcb-keysyms1-dev
    clang-14 libclang-rt-14-dev llvm-14 clang-format-14
    xvfb openbox xdotool xclip wmctrl x11-utils x11-xkb-utils imagemagick
    mousepad featherpad emacs-gtk kwrite xterm libreoffice-writer libreoffice-gtk3
    trayer xfce4-settings dbus-daemon dbus-x11 python3 python3-gi gir1.2-gtk-3.0 gir1.2-gtk-4.0
    fonts-dejavu-core fonts-liberation time groff
    desktop-file-utils appstream lintian dpkg-dev file
    sway wtype wl-clipboard grim gnome-text-editor focuswriter
    kwin-wayland qtwayland5 weston xdg-desktop-portal xdg-desktop-portal-kde
    gnome-shell gjs xwayland
)

packages=("${build_and_run[@]}")
case "${1:-}" in
"") ;;
--tests) packages+=("${tests[@]}") ;;
*) usage ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
