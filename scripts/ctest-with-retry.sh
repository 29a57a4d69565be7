#!/usr/bin/env bash
# Runs ctest with the given arguments, giving a failed test one more run before it counts,
# and ends the output with every test that passed only on its retry: a flake of ours is
# then seen in every run's log instead of hidden by the retry.
#   scripts/ctest-with-retry.sh CTEST_ARG...
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --repeat until-pass:2 "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
# ctest prints a retry's result without the "n/N" count the first run's line starts with.
retried=$(sed -nE 's/^ +Test +#[0-9]+: ([^ ]+) \.+ +Passed.*/\1/p' "$log")
if [ -n "$retried" ]; then
  echo "ctest: these tests failed once and passed on their retry:"
  sed 's/^/  /' <<<"$retried"
else
  echo "ctest: no test needed its retry"
fi
exit "$status"
