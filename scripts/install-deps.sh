#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need; with --windows
# also the cross compiler, wine, NSIS and what the Windows libraries' sources build with;
# with --web the browser build's compiler and the headless browser its tests drive.
# Does nothing when they are all present; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config file dpkg-dev
  libsdl2-dev libx11-dev libxss-dev zlib1g-dev libpng-dev libjpeg-dev
  libogg-dev libvorbis-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  libopenmpt-dev libmpg123-dev libimagequant-dev libopenjp2-7 libopenjp2-7-dev libpixman-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libdw-dev
  doxygen lintian
  xvfb xauth xdotool xdg-utils x11-utils openbox
)
for option in "$@"; do
  case $option in
    --windows)
      packages+=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
        wine64 nsis nasm ccache
      ) ;;
    --web) packages+=(emscripten nodejs node-ws chromium ccache) ;;
    *) echo "install-deps: unknown option $option (--windows, --web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
