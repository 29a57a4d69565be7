#!/usr/bin/env bash
# Builds the Windows program from this tree on Debian 12: installs the cross compiler and
# wine, cross-builds the libraries from Debian's sources (cached outside the checkout, see
# scripts/build-windows-deps.sh), makes the game data with the build machine's own tools
# when it is missing, then builds the game, the tools and the tests for Windows and packs
# the portable zip and the NSIS installer.
#   scripts/build-windows.sh [BUILD_DIR [TARGET...]]      (default build-win)
# Leaves BUILD_DIR/game/zubbos3.exe, BUILD_DIR/tools/*/zubbos-*.exe and BUILD_DIR/dist/;
# given targets, builds only those and packs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
targets=("${@:2}")
jobs=${ZUBBOS_JOBS:-2}
started=$(date +%s)

scripts/install-deps.sh --windows
prefix=$(scripts/build-windows-deps.sh | tail -1)

# The data is generated on the build machine by its own tools.
scripts/game-data.sh build-windows

# What CMake found in another set of libraries stays in its cache (pkg-config's answers,
# GoogleTest's package): a build configured against another set starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "ZUBBOS_WIN_DEPS:PATH=$prefix" "$build/CMakeCache.txt"; then
  echo "build-windows: the libraries are now $prefix: configuring $build afresh"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi

launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DZUBBOS_WIN_DEPS="$prefix" \
  -DZUBBOS_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  nice -n 10 cmake --build "$build" -j"$jobs" --target "${targets[@]}"
  echo "build-windows: built ${targets[*]} in $(($(date +%s) - started)) s"
  exit 0
fi
nice -n 10 cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -B dist >/dev/null)
rm -rf "$build/dist/_CPack_Packages"
echo "build-windows: built in $(($(date +%s) - started)) s:"
ls -l "$build/game/zubbos3.exe" "$build"/tools/*/zubbos-*.exe "$build"/dist/*
