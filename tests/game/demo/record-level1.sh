#!/usr/bin/env bash
# Records the kept level-1 demo through the game's real window and proves it replays.
#
# An X server of the game's own size (Xvfb, 1024 x 768, no window manager) runs the real
# game started with -record and --state-log; real X input from xdotool follows the state
# log as it is written: the title's start button, then the clicks of
# tests/game/scripts/level1.txt at their play ticks, and the click that leaves the won
# level. SIGTERM ends the run (recorded as a close). The demo is then played back in the
# same real window: its state log must be byte for byte the recording's, and the playback
# must end by itself with status 0.
#
#   usage: record-level1.sh GAME OUTDIR
#   GAME    the built game (build-test/game/zubbos3)
#   OUTDIR  gets level1.dmo and level1.log.tar.xz (the fixture of demo_level1_replays_identically)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
script="$here/../scripts/level1.txt"

if [ "${1:-}" = --help ] || [ $# -lt 2 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
  [ "${1:-}" = --help ] && exit 0 || exit 2
fi

if [ "${1:-}" != --inside ]; then
  # Full screen on this server covers it exactly, so screen and game pixels are one.
  # A display number of its own: others run servers of their own beside it.
  exec xvfb-run -a -n $(( 200 + $$ % 500 )) -s "-screen 0 1024x768x24" "$0" --inside "$@"
fi
shift
game=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d)
# Kept when the run fails, for a look at the logs.
trap 'status=$?; [ $status -eq 0 ] && rm -rf "$work" || echo "record-level1.sh: see $work" >&2' EXIT

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export XDG_DATA_HOME="$work" XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work"
chmod 700 "$work"

# The script as one xdotool command per tick. Each goes out on its own: the board reads
# the pointer once per update, so a click and the next one must reach different updates.
# Sent this many ticks early, for xdotool's start-up and the way through the X server.
lead=${LEAD:-2}
batch_start=()
batch_command=()
last_tick=-1000
while read -r tick kind x y; do
  case "$tick" in '' | '#'*) continue ;; esac
  case "$kind" in
    move) step="mousemove $x $y" ;;
    ldown) step="mousedown 1" ;;
    lup) step="mouseup 1" ;;
    rdown) step="mousedown 3" ;;
    rup) step="mouseup 3" ;;
    *) echo "record-level1.sh: bad script line: $tick $kind" >&2; exit 1 ;;
  esac
  if (( tick != last_tick )); then
    batch_start+=("$tick")
    batch_command+=("$step")
  else
    batch_command[-1]+=" $step"
  fi
  last_tick=$tick
done < "$script"

log="$work/level1.log"
demo="$work/level1.dmo"
: > "$log"
"$game" -record "-demofile=$demo" "--state-log=$log" &
game_pid=$!

# Follows the log (only the head of each line: bash reads a pipe a byte at a time): the
# stages are title, menus, playing (the script, one xdotool at a time, each after the
# previous one ended and in a later update, so that a click and a move never reach the
# same update), then a second on the next screen before the run is closed.
stage=title
sent_at=-1
xdotool_pid=0
title_ticks=0
play_start=-1
next=0
closing_at=-1
while read -r line; do
  [[ $line =~ ^\{\"tick\":([0-9]+),\"screen\":([0-9]+),\"phase\":([0-9]+) ]] || continue
  tick=${BASH_REMATCH[1]}
  screen=${BASH_REMATCH[2]}
  case $stage in
    title)
      if (( screen == 1 )) && (( ++title_ticks == 100 )); then
        # The developer keys' quarter speed (Ctrl+Alt+D, Ctrl+F10) keeps the way from the
        # log through xdotool to the game within an update or two on a busy machine. The
        # keys are recorded, but the game takes no notice of them in a playback, which
        # runs at full speed.
        xdotool mousemove 512 384 key ctrl+alt+d sleep 0.1 key ctrl+F10 sleep 0.1 \
          mousemove 128 713 click 1 &
        stage=menus
      fi
      ;;
    menus)
      if (( screen == 6 )); then
        play_start=$tick
        stage=playing
      fi
      ;;
    playing)
      if (( screen != 6 )); then
        closing_at=$(( tick + 100 ))
        stage=closing
      elif (( next < ${#batch_start[@]} && tick > sent_at )) &&
           (( tick - play_start >= batch_start[next] - lead )); then
        (( xdotool_pid == 0 )) || wait "$xdotool_pid" || true
        # shellcheck disable=SC2086
        xdotool ${batch_command[next]} &
        xdotool_pid=$!
        sent_at=$tick
        echo "update $tick: play tick $(( tick - play_start )): script ${batch_start[next]}: ${batch_command[next]}" >> "$work/sent.txt"
        next=$(( next + 1 ))
      fi
      ;;
    closing)
      if (( tick >= closing_at )); then
        kill -TERM "$game_pid"
        break
      fi
      ;;
  esac
done < <(tail -n +1 -F --pid="$game_pid" "$log" 2>/dev/null |
         grep --line-buffered -o '^{"tick":[0-9]*,"screen":[0-9]*,"phase":[0-9]*')

status=0
wait "$game_pid" || status=$?
if [ "$stage" != closing ] || [ "$status" -ne 0 ]; then
  echo "record-level1.sh: the recording ended on stage $stage with status $status" >&2
  exit 1
fi
if ! grep -q '"phase":2' "$log"; then
  echo "record-level1.sh: level 1 was not won in the recording" >&2
  exit 1
fi

"$game" -play "-demofile=$demo" "--state-log=$work/played.log"
if ! cmp "$log" "$work/played.log"; then
  echo "record-level1.sh: the playback's state log differs from the recording's" >&2
  exit 1
fi

mkdir -p "$out"
cp "$demo" "$out/level1.dmo"
(cd "$work" && cmake -E tar cJf "$out/level1.log.tar.xz" level1.log)
echo "recorded $(wc -l < "$log") updates into $out/level1.dmo; the playback matched"
