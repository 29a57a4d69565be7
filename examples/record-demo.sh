#!/usr/bin/env bash
# Records an example's kept demo through its real window: the program runs with -record on
# an X server of its own (Xvfb, no window manager), xdotool clicks the given points of its
# window in order, a second apart, and the program ends by itself after the last one.
# The state lines it printed are kept beside the demo; the test plays the demo back headless and
# expects the same lines (tests/examples/run_examples.sh).
#
#   usage: record-demo.sh PROGRAM WINDOW_TITLE OUT_BASE X,Y ...
#   e.g.   record-demo.sh build/hello Hello examples/hello/hello 160,100 160,112
#   writes OUT_BASE.dmo and OUT_BASE.txt
set -euo pipefail
if [ $# -lt 4 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if [ "$1" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$@"
fi
shift
program=$(realpath "$1")
window_title=$2
out=$(realpath -m "$3")
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export XDG_DATA_HOME="$work" XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work"

cd "$work"
"$program" -record "-demofile=$work/demo.dmo" > "$work/printed.txt" &
pid=$!
window=$(xdotool search --sync --onlyvisible --name "^$window_title\$" | head -n 1)
sleep 1
for point in "$@"; do
  xdotool mousemove --window "$window" "${point%,*}" "${point#*,}" sleep 0.1 click 1
  sleep 1
done
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "record-demo.sh: the program ended with status $status" >&2
  exit 1
fi
cp "$work/demo.dmo" "$out.dmo"
# The lines of state ("UPDATE: what happened"), not the framework's diagnostics.
grep -E '^[0-9]+: ' "$work/printed.txt" > "$out.txt"
echo "recorded $out.dmo:"
cat "$out.txt"
