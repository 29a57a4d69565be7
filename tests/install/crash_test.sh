#!/usr/bin/env bash
# Installs the build into a fresh prefix and crashes the installed game on purpose
# ("-crash"), headless: the installed program is stripped, yet crash.txt, in the player's
# data folder, names the function that crashed and the game's source lines (its symbols
# and line tables come from the separate debug file the install puts under PREFIX/lib/debug).
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
if readelf -S "$prefix/games/zubbos3" | grep -q '\.symtab\|\.debug_'; then
  echo "the installed program is not stripped"
  exit 1
fi

home=$scratch/home
mkdir -p "$home/config"
status=0
(cd / && env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
     XDG_RUNTIME_DIR="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= \
     WAYLAND_DISPLAY= timeout --signal=KILL 60 "$prefix/games/zubbos3" -crash) \
  >"$scratch/out.txt" 2>&1 || status=$?
report="$home/data/Zubbos 3 - Quorvian Planets (DEMO)/crash.txt"
# Killed by SIGTRAP, as the crash it stands for; the game's frames come with their source
# lines, from the debug file's line tables.
if [ "$status" -ne $((128 + 5)) ] || ! grep -q 'Quilo::CrashOnPurpose' "$report" ||
  ! grep -qE '^ +\S*game/main\.cpp line [0-9]+' "$report"; then
  echo "exit status $status; standard output and error:"
  cat "$scratch/out.txt"
  echo "crash.txt:"
  cat "$report" || true
  exit 1
fi
echo "the installed game's crash report names its functions and source lines"
