#!/usr/bin/env bash
# Installs what is needed, builds the game (generating its data when missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBBOS_BUILD_TESTS=OFF -DZUBBOS_BUILD_BENCH=OFF >/dev/null
cmake --build build
exec build/game/zubbos3 "$@"
