#!/usr/bin/env bash
# The browser build's speed and size, measured in one run on this machine:
#
#   bench/web-bench.sh [--web-build DIR] [--native-build DIR] [--rounds N] [--passes N]
#                      [--play-seconds N] [--loads N] [--frame-only | --site-only] [--no-build]
#
# frame  our play frame (bench/FrameCost.cpp: the scene FrameBench draws, our blitter only),
#        built for the browser (the blitter's portable loops compiled for WebAssembly's
#        SIMD, linked as the game is) and natively (Release, the processor's kernels); the
#        two take turns (--passes, default 2; --rounds per run, default 300) and the
#        browser's frame cost is set against the native one's (wanted: within 2x)
# site   on the game's site (scripts/build-web.sh), served on 127.0.0.1: the download
#        (wasm, js and data, gzip -9 as a server sends them; wanted: 9 MiB at most), the
#        first picture (the publisher splash) from the page's navigation on fresh visits
#        (--loads, default 3; wanted: within 3 s), and the updates per second held in play
#        (the kept level-1 demo at its own speed, counted over --play-seconds of page time,
#        default 20; wanted: 100)
#
# --web-build     the browser build's folder (default build-web): the site and the browser
#                 frame program are built there first (scripts/build-web.sh)
# --native-build  the native Release build's folder (default build-bench), configured here
#                 without tests when missing
# --no-build      measure what the folders hold
# The browser is Debian's headless chromium, driven by bench/web-bench.js over its DevTools
# protocol (node and node-ws). Exit status 1 when a frame differs from the generic loop's.
set -euo pipefail
cd "$(dirname "$0")/.."

web_build=build-web native_build=build-bench rounds=300 passes=2 play_seconds=20 loads=3
frame=yes site=yes build=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --web-build) web_build="$2"; shift 2 ;;
    --native-build) native_build="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --passes) passes="$2"; shift 2 ;;
    --play-seconds) play_seconds="$2"; shift 2 ;;
    --loads) loads="$2"; shift 2 ;;
    --frame-only) site=no; shift ;;
    --site-only) frame=no; shift ;;
    --no-build) build=no; shift ;;
    -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-bench: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
for number in "$rounds" "$passes" "$play_seconds" "$loads"; do
  case "$number" in '' | *[!0-9]* | 0) echo "web-bench: '$number' is not a positive number" >&2; exit 2 ;; esac
done

if [ $build = yes ]; then
  [ $site = yes ] && scripts/build-web.sh "$web_build"
  if [ $frame = yes ]; then
    scripts/build-web.sh "$web_build" zubbos-frame-cost
    [ -f "$native_build/CMakeCache.txt" ] ||
      cmake -S . -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUBBOS_BUILD_TESTS=OFF >/dev/null
    nice -n 10 cmake --build "$native_build" --target zubbos-frame-cost
  fi
fi

echo "web-bench: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //');" \
  "$(chromium --version 2>/dev/null || echo 'no chromium')"
echo "web-bench: load before: $(cut -d' ' -f1-3 /proc/loadavg)"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
status=0
if [ $frame = yes ]; then
  wasm=$web_build/bench/zubbos-frame-cost.wasm
  # -msimd128 shows as vector instructions in the blitter's loops; none means the portable
  # loops run one pixel at a time.
  simd=$(wasm-dis "$wasm" 2>/dev/null | grep -c 'v128\|i32x4\|i16x8\|i8x16' || true)
  echo "web-bench: $wasm: $(stat -c %s "$wasm") bytes, $simd SIMD instructions"
  node bench/web-bench.js frame "$web_build" "$native_build/bench/zubbos-frame-cost" "$rounds" "$passes" || status=$?
fi
if [ $site = yes ]; then
  node bench/web-bench.js site "$web_build" "$play_seconds" "$loads" || status=$?
fi
echo "web-bench: load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
