#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game from another
# folder, headless: it must find its data under the prefix (its working folder becomes
# PREFIX/share/zubbos3), run, and end cleanly on SIGTERM. The install is the game's files
# and nothing else: the framework's headers, libraries and docs are the dev component's.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in games/zubbos3 share/zubbos3/main.pak share/zubbos3/Data/Sfx/Title.ogg \
            share/applications/zubbos3.desktop \
            share/icons/hicolor/48x48/apps/zubbos3.png \
            share/icons/hicolor/256x256/apps/zubbos3.png \
            share/man/man6/zubbos3.6.gz share/doc/zubbos3/copyright \
            share/doc/zubbos3/changelog.gz; do
  [ -s "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
unexpected=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | while read -r file; do
  case $file in
    games/zubbos3 | share/zubbos3/main.pak | share/zubbos3/Data/Sfx/*.ogg | \
      share/applications/zubbos3.desktop | share/icons/hicolor/*/apps/zubbos3.png | \
      share/man/man6/zubbos3.6.gz | share/doc/zubbos3/copyright | \
      share/doc/zubbos3/changelog.gz | share/lintian/overrides/zubbos3 | \
      lib/debug/.build-id/??/*.debug) ;;
    *) echo "$file" ;;
  esac
done)
[ -z "$unexpected" ] || { echo "installed besides the game:"; echo "$unexpected" | head -20; exit 1; }
# The menu entry names the program where this install put it.
grep -qx "Exec=$prefix/games/zubbos3" "$prefix/share/applications/zubbos3.desktop" || {
  echo "menu entry does not start $prefix/games/zubbos3:"
  grep '^Exec' "$prefix/share/applications/zubbos3.desktop"
  exit 1
}

mkdir -p "$scratch/home/config"
cd /
env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" \
    XDG_DATA_HOME="$scratch/home/data" XDG_RUNTIME_DIR="$scratch/home" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$prefix/games/zubbos3" >"$scratch/out.txt" 2>&1 &
game=$!

# The game changes to its data folder before it opens the window.
expected=$(cd "$prefix/share/zubbos3" && pwd -P)
for _ in $(seq 100); do
  [ "$(readlink "/proc/$game/cwd" 2>/dev/null)" = "$expected" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
cwd=$(readlink "/proc/$game/cwd" 2>/dev/null || echo "(ended)")
sleep 3
kill -TERM "$game" 2>/dev/null || true
status=0
wait "$game" || status=$?
game=""
if [ "$cwd" != "$expected" ] || [ "$status" -ne 0 ] || grep -q "Cannot find\|cannot\|damaged" "$scratch/out.txt"; then
  echo "working folder: $cwd (expected $expected), exit status $status"
  cat "$scratch/out.txt"
  exit 1
fi
echo "the installed game ran from $expected"
