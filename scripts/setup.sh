#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tabulo needs,
# and generates the decimal-comma locales the number tests run under.
# Safe to run repeatedly; does nothing when everything is already there.
# "setup.sh run" adds LibreOffice Calc (the Data menu's spreadsheet editing);
# "setup.sh test" adds its variant without a desktop, which the tests run,
# unless a LibreOffice Calc is there already (the two variants exclude each other).
set -euo pipefail
purpose=${1:-}

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6 qt6-qpa-plugins
  libgl-dev libgl1-mesa-dri libglx-mesa0
  # Outside callers: whether the X display answers before an application is made.
  libxcb1-dev
  libqscintilla2-qt6-dev
  libeigen3-dev libboost-dev libboost-math-dev
  libjpeg-dev
  libgtest-dev libgmock-dev googletest
  fp-compiler fp-units-base fp-units-rtl
  # The user-function helper confines itself with a seccomp filter.
  libseccomp-dev
  # Liberation draws the Windows fonts the files name; DejaVu is the
  # desktop's sans-serif. With Liberation alone fontconfig takes Liberation
  # Mono for sans-serif, and every window's text runs monospaced and wider.
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  # Tests of outside callers: a Python program calling the library through
  # ctypes, and a user at the X server typing into the editor (xdotool).
  python3 xdotool
  locales
  # The fuzz harnesses and the sanitizer build (scripts/fuzz.sh): clang with
  # its runtimes (libFuzzer, AddressSanitizer, UBSan) and the symbolizer.
  clang-14 libclang-rt-14-dev llvm-14
)

# Locales a German or Czech user runs under (decimal comma); the number
# tests switch to them to prove that parsing and formatting ignore them.
locales=(de_DE.UTF-8 cs_CZ.UTF-8)

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
case "$purpose" in
  run) packages+=(libreoffice-calc) ;;
  test) installed libreoffice-calc || packages+=(libreoffice-calc-nogui) ;;
esac

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# locale -a lists "de_DE.utf8" for "de_DE.UTF-8".
have_locale() {
  local wanted
  wanted=$(echo "${1/UTF-8/utf8}" | tr '[:upper:]' '[:lower:]')
  locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx "$wanted"
}

missing_locales=()
for l in "${locales[@]}"; do
  have_locale "$l" || missing_locales+=("$l")
done

if ((${#missing_locales[@]})); then
  for l in "${missing_locales[@]}"; do
    # Uncomment the locale in /etc/locale.gen, or add it when it is not listed.
    if grep -qE "^#? *$l UTF-8" /etc/locale.gen 2>/dev/null; then
      $sudo_cmd sed -i -E "s/^# *($l UTF-8)/\1/" /etc/locale.gen
    else
      echo "$l UTF-8" | $sudo_cmd tee -a /etc/locale.gen > /dev/null
    fi
  done
  $sudo_cmd locale-gen
fi
