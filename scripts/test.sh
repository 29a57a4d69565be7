#!/usr/bin/env bash
# Installs what is needed, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite on a virtual display; runs the
# crash tests again on a Release build; then builds the Windows program and runs its suite
# under wine on a virtual display of its own; then builds the browser version and runs its
# tests in headless Chromium. Each part says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
linux_started=$(date +%s)
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUBBOS_SANITIZE=ON >/dev/null
cmake --build build-test
# A failed test runs once more before it counts (a fault of ours fails both times), and
# the run ends with the list of tests that needed that retry. The browser's tests run in
# the web part below, once the site they play is built.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/ctest-with-retry.sh --test-dir build-test --output-on-failure -j2 --timeout 300 -E '^web_'

# The crash tests once more on a Release build, the one players run: the sanitizers change
# stack frames and signal handling, and a crash test that held only in their build went
# unnoticed. Only the game and those tests are built; the data is the one built above.
# The installed game's crash test and the game's package run here too: the package is
# made from a Release build, whose debug file lost its line tables unnoticed.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBBOS_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target zubbos3 zubbos_package_docs CrashRunTest CrashReporterTest \
  CrashSignalsTest
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-release --output-on-failure -j2 --timeout 300 \
  -R '^(CrashRunTest|CrashReporterDeathTest|CrashSignals)\.|^(install_crash_report_names_functions|debian_package_is_complete)$'
echo "test: the Linux part took $(($(date +%s) - linux_started)) s"

windows_started=$(date +%s)
scripts/build-windows.sh build-win
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/test-windows.sh build-win
echo "test: the Windows part took $(($(date +%s) - windows_started)) s"

# The browser build, then its tests through the Linux test build's CTest (they need no
# display: Chromium runs headless): the page's, on a small stand-in program, and the game's,
# on the site just built. One browser at a time, each test with the same one retry.
web_started=$(date +%s)
scripts/build-web.sh build-web
echo "test: the web build took $(($(date +%s) - web_started)) s"
cmake -S . -B build-test -DZUBBOS_WEB_TESTS=ON -DZUBBOS_WEB_BUILD_DIR="$PWD/build-web" >/dev/null
scripts/ctest-with-retry.sh --test-dir build-test --output-on-failure -R '^web_'
echo "test: the web part took $(($(date +%s) - web_started)) s"
