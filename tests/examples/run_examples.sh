#!/usr/bin/env bash
# The framework as another game's developer gets it: installs the dev component of BUILD
# into a fresh prefix, checks that the installed headers stand on their own, configures
# each example against that prefix alone, builds it with warnings as errors, and plays its
# kept demo headless (SDL's dummy drivers), expecting the lines it printed while the demo
# was recorded (examples/record-demo.sh). Also builds hello through pkg-config.
#   usage: run_examples.sh BUILD SOURCE CXX
set -euo pipefail
build=$1
source=$2
cxx=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "$*" >&2; exit 1; }

cmake --install "$build" --component dev --prefix "$prefix" >/dev/null

# The framework only: no program, no game data, no internal header.
[ ! -e "$prefix/bin" ] && [ ! -e "$prefix/games" ] && [ ! -e "$prefix/share/zubbos3" ] ||
  fail "the dev component installs the game"
# A developer learns the framework from the guide and the examples the package carries.
docs=$prefix/share/doc/libzubbos-dev
[ -f "$docs/getting-started.md" ] && [ -f "$docs/examples/memory/CMakeLists.txt" ] &&
  [ -f "$docs/examples/hello/CMakeLists.txt" ] || fail "the dev component lacks the guide or the examples"
find "$prefix/include" -name '*_internal.h' | grep . && fail "internal headers are installed"
[ -f "$prefix/include/zubbos/framework/app/ZurerEzaBase.h" ] || fail "no application header installed"
# Every include between installed headers goes through zubbos/ and is installed.
grep -rnE '#include "(platform|files|graphics|audio|framework)/' "$prefix/include" &&
  fail "installed headers include outside zubbos/"
while read -r header; do
  [ -f "$prefix/include/$header" ] || fail "installed headers include $header, which is not installed"
done < <(grep -rhoE '#include "zubbos/[^"]+"' "$prefix/include" | sed -E 's/.*"(.*)"/\1/' | sort -u)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
home=$scratch/home
mkdir -p "$home"
chmod 700 "$home"
# A sanitized framework's leak checker reports system libraries' leaks unless told not to,
# as the tree's own programs are (cmake/SanitizerDefaults.cpp).
grep -oE 'leak:[A-Za-z0-9_]+' "$source/cmake/SanitizerDefaults.cpp" > "$scratch/lsan.supp" || true

for example in hello memory; do
  tree=$scratch/$example
  cmake -S "$source/examples/$example" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wshadow -Werror" >"$scratch/$example-configure.txt" 2>&1 ||
    { cat "$scratch/$example-configure.txt"; fail "$example: configuring against $prefix failed"; }
  cmake --build "$tree" >"$scratch/$example-build.txt" 2>&1 ||
    { cat "$scratch/$example-build.txt"; fail "$example: the build failed"; }
  grep -i 'warning' "$scratch/$example-build.txt" && fail "$example: the build warned"

  kept=$source/examples/$example/$( [ $example = hello ] && echo hello || echo win )
  (cd "$scratch" && env HOME="$home" XDG_CONFIG_HOME="$home" XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home" \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$scratch/lsan.supp" \
      "$tree/$example" -play "-demofile=$kept.dmo" --fast-forward >"$scratch/$example-output.txt") ||
    fail "$example: the playback ended with status $?"
  grep -E '^[0-9]+: ' "$scratch/$example-output.txt" >"$scratch/$example-played.txt" || true
  diff -u "$kept.txt" "$scratch/$example-played.txt" ||
    fail "$example: the playback printed other lines than the recording"
  echo "$example: built on the installed package and replayed its demo to the end"
done

# The same program built with pkg-config alone.
pcFile=$(find "$prefix/lib" -name zubbos-framework.pc)
[ -n "$pcFile" ] || fail "no zubbos-framework.pc installed"
export PKG_CONFIG_PATH=${pcFile%/*}
# shellcheck disable=SC2046
"$cxx" -std=c++20 -Wall -Wextra -Werror $(pkg-config --cflags zubbos-framework) \
       "$source/examples/hello/main.cpp" -o "$scratch/hello-pc" $(pkg-config --libs zubbos-framework) ||
  fail "hello does not build with pkg-config zubbos-framework"
echo "hello: built with pkg-config zubbos-framework"
