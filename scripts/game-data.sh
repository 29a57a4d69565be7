#!/usr/bin/env bash
# Makes the game data (Data/ and main.pak) for a cross build, with the build machine's own
# tools: the Linux test build's when there is one, else a small build of the data tools
# alone (build-native). A native build that exists also brings the data up to date with
# the generators' sources (the icons and the installer's pictures included); data from a
# generator older than those pictures is redone.
#   scripts/game-data.sh NAME     (NAME: who asks, for the progress line)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZUBBOS_JOBS:-2}
native=build-test
[ -f "$native/CMakeCache.txt" ] || native=build-native
if [ -f "$native/CMakeCache.txt" ] || [ ! -f Data/.generated ] || [ ! -f main.pak ] ||
  [ ! -f Data/Installer/side.bmp ]; then
  if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBBOS_BUILD_TESTS=OFF \
      -DZUBBOS_BUILD_BENCH=OFF >/dev/null
  fi
  echo "${1:-game-data}: the game data, made by $native's tools"
  nice -n 10 cmake --build "$native" --target zubbos_data -j"$jobs"
fi
