#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the configurator.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qtbase5-dev qtbase5-private-dev qtdeclarative5-dev qtdeclarative5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
      qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qttest qml-module-qtmultimedia
      qml-module-qtgraphicaleffects libqt5svg5-dev
      gstreamer1.0-plugins-good gstreamer1.0-plugins-base
      libhidapi-dev libudev-dev libx11-dev libxi-dev libglib2.0-dev gsettings-desktop-schemas
      xvfb xauth xdotool imagemagick dbus at-spi2-core python3-pyatspi weston qtwayland5 libweston-10-dev
      qemu-system-x86 busybox-static cpio xz-utils)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The kernel-path test downloads the distribution kernel package, whose name comes from the
# package lists; a fresh system may have none yet.
if [ ${#missing[@]} -gt 0 ] || ! apt-cache show linux-image-amd64 >/dev/null 2>&1; then
    $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
