#!/usr/bin/env bash
# Installs what is needed, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite on a virtual display; then
# builds the Windows program and runs its suite under wine on a virtual display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUBBOS_SANITIZE=ON >/dev/null
cmake --build build-test
# A failed test runs once more before it counts (a fault of ours fails both times), and
# the run ends with the list of tests that needed that retry.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/ctest-with-retry.sh --test-dir build-test --output-on-failure -j2 --timeout 300

windows_started=$(date +%s)
scripts/build-windows.sh build-win
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/test-windows.sh build-win
echo "test: the Windows part took $(($(date +%s) - windows_started)) s"
