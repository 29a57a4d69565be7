#!/usr/bin/env bash
# Runs the test suite of a Windows build (scripts/build-windows.sh) under wine, on the X
# display in DISPLAY, which the window tests use (scripts/test.sh gives it an Xvfb of its own):
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/test-windows.sh [BUILD_DIR [CTEST_ARG...]]
# Wine is made quick and quiet once for the whole run: a fresh prefix of the run's own
# (BUILD_DIR/wineprefix, made once with wineboot and reused by every test), one wineserver
# kept alive from the first test to the last and ended with the run, WINEDEBUG=-all.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no Windows build in $build: run scripts/build-windows.sh"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "test-windows: no DISPLAY for the window tests (use xvfb-run)"; exit 1; }
started=$(date +%s)

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$PWD/$build/wineprefix
export WINEDEBUG=-all
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" "$wine" wineboot -i
# The faces every Windows has and wine lacks (see the file).
"$wine" regedit /S scripts/wine-core-fonts.reg
echo "test-windows: wine prefix made in $(($(date +%s) - started)) s"

# Every test the Windows build makes runs here, as on Linux: what means nothing on Windows
# is not built for it (cmake/WindowsDependencies.cmake, with the reasons).
#
# One test at a time: what the Linux tests keep apart with a folder of their own (the
# single-instance lock, the settings, the per-user folder) is one per Windows session.
# A failed test runs once more before it counts: wine has been seen to fail a program's
# start at once (0.01 s, no output), once in well over a thousand starts. A fault of ours
# fails both times. The run ends with the list of tests that needed that retry.
scripts/ctest-with-retry.sh --test-dir "$build" --output-on-failure --timeout 300 "${@:2}"
echo "test-windows: the Windows suite ran in $(($(date +%s) - started)) s"
