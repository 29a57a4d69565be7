#!/bin/sh
# Runs the libFuzzer targets by hand, one at a time and at the lowest priority, then
# merges what each found into its kept corpus (tests/fuzz/corpus/NAME, replayed by every
# test run), minimised. Never part of the test command.
#
#   bench/fuzz-campaign.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 1800); TARGETs default to every target. Needs clang; builds
# into build-fuzz/. Findings (crash-*, oom-*, timeout-*) are left in build-fuzz/findings/.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-1800}
[ $# -gt 0 ] && shift
targets=${*:-"tga gif alpha pak fontdesc sound settings jpegpng j2k demo"}

if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZUBBOS_FUZZ=ON -DZUBBOS_SANITIZE=ON
fi
mkdir -p build-fuzz/findings
for target in $targets; do
    nice -n 19 cmake --build build-fuzz --target "${target}_fuzzer"
    work="build-fuzz/work/$target"
    mkdir -p "$work"
    corpus="tests/fuzz/corpus/$target"
    mkdir -p "$corpus"
    # -rss_limit_mb: every reader must stay well inside it whatever the input.
    nice -n 19 "build-fuzz/tests/fuzz/$target/${target}_fuzzer" "$work" "$corpus" \
        -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$target-" 2>&1 | tail -n 25 || true
    # Keep the smallest set of inputs that covers what the campaign reached.
    kept="build-fuzz/work/$target.min"
    rm -rf "$kept" && mkdir -p "$kept"
    nice -n 19 "build-fuzz/tests/fuzz/$target/${target}_fuzzer" -merge=1 -rss_limit_mb=1024 \
        "$kept" "$corpus" "$work" 2>&1 | tail -n 2
    rm -rf "$corpus" && mv "$kept" "$corpus"
done
