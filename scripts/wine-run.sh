#!/usr/bin/env bash
# Runs a Windows program of the build under wine64, as CTest's cross-compiling emulator and
# by hand: scripts/wine-run.sh build-win/game/zubbos3.exe --version
# The DLLs come from the cross-built libraries (ZUBBOS_WIN_DEPS/bin, put on WINEPATH). Wine
# stays quiet (WINEDEBUG=-all), uses the prefix in WINEPREFIX (default: wineprefix/ in the
# build folder of the program, made on first use), and its standard output loses the "\r"
# of Windows line ends so that it reads like the Linux programs'.
set -euo pipefail
program=$1
shift
build=$(cd "$(dirname "$program")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done && pwd)
deps=${ZUBBOS_WIN_DEPS:-$(sed -n 's/^ZUBBOS_WIN_DEPS:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null)}
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH="Z:${deps//\//\\}\\bin"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
set -o pipefail
"$wine" "$program" "$@" | tr -d '\r'
