#!/usr/bin/env bash
# Measures, in one run on one virtual display, what the game's title screen costs in full
# screen against the presenting floor of bench/PresentFloorBench: both as CPU share of one
# core (all threads of the process), and the ratio of the two.
#
#   scripts/measure-present.sh [--build DIR] [--seconds N] [--size WxH] [--wm COMMAND]
#
# --build   a build folder with game/zubbos3 and bench/PresentFloorBench (default: build)
# --seconds how long the game is measured once its title shows (default: 20)
# --size    the virtual screen (default: 1920x1080)
# --wm      a window manager to start on it first (e.g. openbox); none by default
set -euo pipefail
cd "$(dirname "$0")/.."

build=build seconds=20 size=1920x1080 wm=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --wm) wm="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (try --help)" >&2; exit 2 ;;
  esac
done
[ -x "$build/game/zubbos3" ] && [ -x "$build/bench/PresentFloorBench" ] || {
  echo "build $build/game/zubbos3 and $build/bench/PresentFloorBench first" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# A free display number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if [ -n "$wm" ]; then $wm >/dev/null 2>&1 & pids+=($!); sleep 1; fi

# CPU seconds (user + system, all threads) of a process so far.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }

echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

# The game, full screen, from a settings file of its own.
mkdir -p "$scratch/config"
printf 'ScreenMode=i:1\n' >"$scratch/config/Tolbrek.Zubbos3.ini"
XDG_CONFIG_HOME="$scratch/config" "$build/game/zubbos3" >"$scratch/game.log" 2>&1 &
game=$!
pids+=($game)
sleep 8 # splash and loading; the title is showing after this
start=$(cpu_seconds "$game")
sleep "$seconds"
end=$(cpu_seconds "$game")
game_percent=$(awk -v a="$start" -v b="$end" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (b - a) / s }')
kill "$game" 2>/dev/null || true

floor=$("$build/bench/PresentFloorBench" --benchmark_filter='BM_PresentFloor/0' 2>/dev/null |
  sed -n 's/.*core_percent=\([0-9.]*\).*/\1/p' | head -1)
whole=$("$build/bench/PresentFloorBench" --benchmark_filter='BM_PresentFloor/1' 2>/dev/null |
  sed -n 's/.*core_percent=\([0-9.]*\).*/\1/p' | head -1)

echo "Screen ${size}${wm:+ with $wm}, game full screen"
echo "Game title screen:         ${game_percent} % of a core"
echo "Floor (64x64 per frame):   ${floor} % of a core"
echo "Floor (whole picture):     ${whole} % of a core"
awk -v g="$game_percent" -v f="$floor" 'BEGIN { if (f > 0) printf "Title / floor:             %.2f\n", g / f }'
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
