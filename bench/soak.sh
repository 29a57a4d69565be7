#!/bin/bash
# The memory soak, run by hand (never part of the test command): replays the kept demo of
# all three levels (bench/soak/three-levels.dmo) at top speed in one process for SECONDS
# (default an hour). Every 5 minutes it prints the resident memory at that moment and, as
# zubbos-soak measured them after its last finished playback (game object gone, the
# allocator's free memory handed back), the settled resident memory and the live heap.
# The resident memory at a sample rises and falls by a few MB with the level being
# played, so the settled figures are the ones that compare playback to playback.
# It fails when the resident memory at the samples or the live heap grew by more than 2 MB
# after the first sample, when LeakSanitizer reports a leak, or when a playback did not
# reach the end screen. It runs at the priority it is started with: under load, fewer
# playbacks fit in the hour.
#   bench/soak.sh [--no-sound] [SECONDS] [BUILD_DIR]
# --no-sound plays with no sound device (see zubbos-soak --help): with sound, the real-time
# audio thread beside the game at top speed makes every playback's allocation peaks
# different, and a sanitizer's allocator, which keeps each size class's highest mark
# resident, creeps up by them.
# Without BUILD_DIR it configures and builds build-soak: LeakSanitizer alone
# (-DZUBBOS_LEAK_CHECK=ON). Any build with the benchmarks also works: under ASan
# (build-test) the allocator's own pools creep by a few MB an hour whatever the program
# does; without a sanitizer the figures are glibc's and no leak check runs.
# Re-record the demo after a change to the levels or their scripts:
#   BUILD_DIR/bench/zubbos-soak record tests/game/scripts bench/soak/three-levels.dmo
set -u
cd "$(dirname "$0")/.."
sound=()
if [ "${1:-}" = --no-sound ]; then
    sound=(--no-sound)
    shift
fi
seconds=${1:-3600}
build=${2:-}
interval=${SOAK_INTERVAL:-300}
allowed_growth_kb=2048
if [ -z "$build" ]; then
    build=build-soak
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUBBOS_LEAK_CHECK=ON \
            -DZUBBOS_BUILD_TESTS=OFF >/dev/null || exit 2
    cmake --build "$build" --target zubbos-soak zubbos_data || exit 2
fi
soak=$build/bench/zubbos-soak
[ -x "$soak" ] || { echo "soak: build $soak first (cmake --build $build --target zubbos-soak)" >&2; exit 2; }
[ -f main.pak ] || { echo "soak: no game data here (main.pak): build the game first" >&2; exit 2; }
log=$(mktemp -d /tmp/zubbos-soak-log-XXXXXX)
# ASan keeps freed blocks in a quarantine until it holds this much; it is full within the
# first playback, and zubbos-soak empties it after each one.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1}
# Its settings folder goes in the log folder, so that even a killed run leaves nothing else.
TMPDIR=$log "$soak" play "${sound[@]}" bench/soak/three-levels.dmo "$seconds" >"$log/runs.txt" 2>"$log/stderr.txt" &
pid=$!
started=$(date +%s)
echo "soak: pid $pid, $seconds s, logs in $log"
# The figures of the last finished playback: "run N: ... R kB resident, L kB live heap, ...".
last_playback() {
    awk '/kB resident/ {for (i = 2; i <= NF; ++i) {if ($i == "resident,") r = $(i - 2); if ($i == "live") l = $(i - 2)}}
         END {print (r == "" ? "-" : r), (l == "" ? "-" : l)}' "$log/runs.txt"
}
printf '%-8s %-12s %-12s %-12s %-6s\n' minute rss_kB settled_kB live_heap_kB runs | tee "$log/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
    sleep "$interval" &
    wait $! 2>/dev/null
    kill -0 "$pid" 2>/dev/null || break
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] || break
    read -r settled live < <(last_playback)
    printf '%-8s %-12s %-12s %-12s %-6s\n' $((($(date +%s) - started) / 60)) "$rss" "$settled" "$live" \
        "$(wc -l <"$log/runs.txt")" | tee -a "$log/rss.txt"
done
wait "$pid"
status=$?
cat "$log/runs.txt"
fail=0
if [ "$status" -ne 0 ]; then
    echo "soak: FAILED: zubbos-soak ended with status $status (see $log/stderr.txt)"
    fail=1
fi
if grep -q "LeakSanitizer" "$log/stderr.txt"; then
    echo "soak: FAILED: LeakSanitizer reported leaks:"
    grep -A3 "^Direct leak\|^Indirect leak" "$log/stderr.txt" | head -40
    fail=1
fi
# Growth of a column over its first value, from the first sample on (a "-" counts as none).
growth() {
    awk -v c="$1" 'NR > 1 && $c != "-" {if (first == "") first = $c; if ($c - first > max) max = $c - first}
                   END {print max + 0}' "$log/rss.txt"
}
rss_growth=$(growth 2)
settled_growth=$(growth 3)
live_growth=$(growth 4)
echo "soak: growth after the first sample: resident $rss_growth kB, settled $settled_growth kB," \
    "live heap $live_growth kB (allowed $allowed_growth_kb kB)"
[ "$rss_growth" -le "$allowed_growth_kb" ] || { echo "soak: FAILED: resident memory grew"; fail=1; }
[ "$live_growth" -le "$allowed_growth_kb" ] || { echo "soak: FAILED: the live heap grew"; fail=1; }
[ "$fail" -eq 0 ] && echo "soak: passed"
exit "$fail"
