#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run,
# and only those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins
    libxcb1-dev libxcb-xtest0-dev libxcb-xfixes0-dev libxcb-res0-dev libxcb-keysyms1-dev x11proto-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev llvm-14 clang-format-14
    xvfb openbox xdotool xclip wmctrl x11-utils imagemagick
    mousepad featherpad emacs-gtk kwrite xterm
    trayer xfce4-settings dbus-daemon dbus-x11 python3 python3-gi
    fonts-dejavu-core fonts-liberation
    time
    aspell aspell-ru hunspell-ru hunspell-tools wamerican
    librsvg2-bin groff
    desktop-file-utils appstream lintian dpkg-dev file
    libwayland-dev libxkbcommon-dev xkb-data
    sway wtype wl-clipboard grim qt6-wayland gnome-text-editor focuswriter
    plasma-wayland-protocols kwin-wayland qtwayland5 weston
    xdg-desktop-portal xdg-desktop-portal-kde
    gnome-shell gjs libglib2.0-bin xwayland
    libreoffice-writer libreoffice-gtk3
)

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
