#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tabulo needs.
# Safe to run repeatedly; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6 qt6-qpa-plugins
  libgl-dev libgl1-mesa-dri libglx-mesa0
  libqscintilla2-qt6-dev
  libeigen3-dev libboost-dev libboost-math-dev
  libjpeg-dev
  libgtest-dev googletest
  fp-compiler fp-units-base fp-units-rtl
  fonts-liberation
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
