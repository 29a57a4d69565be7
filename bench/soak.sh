#!/bin/bash
# The memory soak, run by hand (never part of the test command): replays the kept demo of
# all three levels (bench/soak/three-levels.dmo) at top speed in one process for SECONDS
# (default an hour) on the sanitizer build, samples its resident memory every 5 minutes,
# and fails when it grew by more than 2 MB after the first sample, when LeakSanitizer
# reports a leak, or when a playback did not reach the end screen.
#   bench/soak.sh [SECONDS] [BUILD_DIR]      (BUILD_DIR: default build-test)
# Re-record the demo after a change to the levels or their scripts:
#   BUILD_DIR/bench/zubbos-soak record tests/game/scripts bench/soak/three-levels.dmo
set -u
cd "$(dirname "$0")/.."
seconds=${1:-3600}
build=${2:-build-test}
soak=$build/bench/zubbos-soak
interval=${SOAK_INTERVAL:-300}
allowed_growth_kb=2048
[ -x "$soak" ] || { echo "soak: build $soak first (cmake --build $build --target zubbos-soak)" >&2; exit 2; }
[ -f main.pak ] || { echo "soak: no game data here (main.pak): build the game first" >&2; exit 2; }
log=$(mktemp -d /tmp/zubbos-soak-log-XXXXXX)
# ASan keeps freed memory in a quarantine until it holds this much: a small one fills in
# the first minutes, so growth after that is the program's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1}
nice -n 10 "$soak" play bench/soak/three-levels.dmo "$seconds" >"$log/runs.txt" 2>"$log/stderr.txt" &
pid=$!
started=$(date +%s)
echo "soak: pid $pid, $seconds s, logs in $log"
printf '%-8s %-12s %-6s\n' minute rss_kB runs | tee "$log/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
    sleep "$interval" &
    wait $! 2>/dev/null
    kill -0 "$pid" 2>/dev/null || break
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] || break
    printf '%-8s %-12s %-6s\n' $((($(date +%s) - started) / 60)) "$rss" "$(wc -l <"$log/runs.txt")" |
        tee -a "$log/rss.txt"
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
growth=$(awk 'NR == 2 {first = $2} NR > 2 && $2 - first > max {max = $2 - first} END {print max + 0}' "$log/rss.txt")
echo "soak: growth after the first sample: $growth kB (allowed $allowed_growth_kb kB)"
[ "$growth" -le "$allowed_growth_kb" ] || { echo "soak: FAILED: resident memory grew"; fail=1; }
[ "$fail" -eq 0 ] && echo "soak: passed"
exit "$fail"
