#!/usr/bin/env bash
# Measures, in one run, what presenting costs the game against the platform's own floor:
# on a virtual 1920x1080 screen, bare and with a window manager, it runs
# bench/PresentFloorBench (the least presenting costs: a 1024x768 streaming texture
# scaled the same way, a 64x64 area updated per frame, at the display's refresh rate)
# and then the game in full screen, first on its title screen and then in play. Each is
# given as CPU time (all threads of the process) in per cent of one core, with the title
# and play figures set against the floor of the same screen. Screenshots of both screens
# are kept for a look at the picture. The machine's load before and after is printed:
# other work on it shows in the figures.
#
#   bench/measure-present.sh [--build DIR] [--seconds N] [--size WxH] [--wm NAME|none]
#                            [--out DIR] [--accelerated]
#
# --build   a build folder with game/zubbos3 and bench/PresentFloorBench (default:
#           build-rel; a Release build measures the game, not the sanitizers)
# --seconds how long the title and play are each measured (default: 15)
# --size    the virtual screen (default: 1920x1080)
# --wm      the window manager for the second pass (default: openbox; none skips it;
#           Debian's package of the same name when missing)
# --out     where the screenshots go (default: a new temporary folder, printed)
# --accelerated  the game draws through the 3-D device: a first short run caches the
#           capability test for this screen's adapter, which is then marked as passed,
#           so that the game switches acceleration on by itself (even on a software
#           rasteriser, which the test itself turns down)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-rel seconds=15 size=1920x1080 wm=openbox out="" accelerated=no
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --wm) wm="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --accelerated) accelerated=yes; shift ;;
    -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (try --help)" >&2; exit 2 ;;
  esac
done
[ -x "$build/game/zubbos3" ] && [ -x "$build/bench/PresentFloorBench" ] || {
  echo "build $build/game/zubbos3 and $build/bench/PresentFloorBench first" >&2; exit 1; }
for tool in Xvfb xdpyinfo xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (Debian: xvfb x11-utils xdotool imagemagick)" >&2; exit 1; }
done
if [ "$wm" != none ] && ! command -v "$wm" >/dev/null; then
  echo "$wm is not installed: measuring the bare screen only (apt-get install $wm)" >&2
  wm=none
fi
[ -n "$out" ] || out=$(mktemp -d)
mkdir -p "$out"
screen_width=${size%x*} screen_height=${size#*x}
display=89

scratch=$(mktemp -d)
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$scratch"' EXIT

# CPU seconds (user + system, all threads) of a process so far.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }
percent() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.1f", 100 * (b - a) / s }'; }
ratio() { awk -v g="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.2f", g / f; else print "-" }'; }
# The floor bench's case $1: "<per cent of a core> <frames per second>".
floor_run() {
  "$build/bench/PresentFloorBench" --benchmark_filter="BM_PresentFloor/$1/" 2>/dev/null |
    sed -n 's/.*core_percent=\([0-9.]*\).*frames_per_s=\([0-9.]*\).*/\1 \2/p' | head -1
}
load() { cut -d' ' -f1-3 /proc/loadavg; }

# Where a point of the 1024x768 game lands on the screen in full screen (scaled, centred).
to_screen() {
  awk -v x="$1" -v y="$2" -v w="$screen_width" -v h="$screen_height" 'BEGIN {
    s = (w * 768 > h * 1024) ? h / 768 : w / 1024
    printf "%d %d\n", (w - 1024 * s) / 2 + x * s, (h - 768 * s) / 2 + y * s }'
}

# One pass: a fresh virtual screen, the window manager if any, the floor, then the game.
measure() {
  local manager=$1 label=$1
  [ "$manager" = none ] && label=bare
  # A display number nobody uses, and not the last pass's (its server may still be going).
  display=$((display + 1))
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  if [ "$manager" != none ]; then "$manager" >/dev/null 2>&1 & pids+=($!); sleep 1; fi

  local floor floor_fps whole whole_fps
  read -r floor floor_fps < <(floor_run 0) || floor=0 floor_fps=0
  read -r whole whole_fps < <(floor_run 1) || whole=0 whole_fps=0

  # The game, full screen, from a settings file of its own, and with a runtime folder of
  # its own: a copy of the game running elsewhere on the machine would take this one's
  # start as a second copy's and end it.
  mkdir -p "$scratch/$label/config" "$scratch/$label/data" "$scratch/$label/run"
  chmod 700 "$scratch/$label/run"
  local settings="$scratch/$label/config/Tolbrek.Zubbos3.ini"
  printf 'ScreenMode=i:1\n' >"$settings"
  run_game() {
    XDG_CONFIG_HOME="$scratch/$label/config" XDG_DATA_HOME="$scratch/$label/data" \
      XDG_RUNTIME_DIR="$scratch/$label/run" "$build/game/zubbos3" >"$scratch/$label/game.log" 2>&1 &
  }
  if [ "$accelerated" = yes ]; then
    run_game
    local probe=$!
    sleep 5
    kill "$probe"; wait "$probe" 2>/dev/null || true
    grep -q 'FailureReason' "$settings" || { echo "no capability test in $settings" >&2; exit 1; }
    sed -i 's/^\(Test3D.FailureReason=s:\).*/\1/' "$settings"
  fi
  run_game
  local game=$!
  pids+=($game)
  sleep 8 # splash and loading: the title shows after this
  kill -0 "$game" 2>/dev/null || { echo "the game ended early:" >&2; cat "$scratch/$label/game.log" >&2; exit 1; }
  local start end title play
  start=$(cpu_seconds "$game"); sleep "$seconds"; end=$(cpu_seconds "$game")
  title=$(percent "$start" "$end" "$seconds")
  import -window root "$out/title-$label.png"
  # The title's start button; the level map then leads into play by itself.
  read -r x y < <(to_screen 128 713)
  xdotool mousemove "$x" "$y" click 1
  sleep 10
  start=$(cpu_seconds "$game"); sleep "$seconds"; end=$(cpu_seconds "$game")
  play=$(percent "$start" "$end" "$seconds")
  import -window root "$out/play-$label.png"
  stop_all

  printf '%-8s floor %5.1f %% at %4.1f frames/s (whole picture %5.1f %% at %4.1f)\n' \
    "$label" "$floor" "$floor_fps" "$whole" "$whole_fps"
  printf '%-8s title %5s %% = %s x floor   play %5s %% = %s x floor\n' \
    "" "$title" "$(ratio "$title" "$floor")" "$play" "$(ratio "$play" "$floor")"
}

echo "Screen ${size}, game in full screen, ${seconds} s per figure, per cent of one core"
[ "$accelerated" = no ] || echo "The game draws through the 3-D device"
echo "Load before: $(load) on $(nproc) cores"
measure none
[ "$wm" = none ] || measure "$wm"
echo "Load after:  $(load)"
echo "Screenshots: $out"
