#!/usr/bin/env bash
# Installs what is needed, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite on a virtual display; runs the
# crash tests again on a Release build; then builds the Windows program and runs its suite
# under wine on a virtual display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUBBOS_SANITIZE=ON >/dev/null
cmake --build build-test
# A failed test runs once more before it counts (a fault of ours fails both times), and
# the run ends with the list of tests that needed that retry.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/ctest-with-retry.sh --test-dir build-test --output-on-failure -j2 --timeout 300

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

windows_started=$(date +%s)
scripts/build-windows.sh build-win
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/test-windows.sh build-win
echo "test: the Windows part took $(($(date +%s) - windows_started)) s"
