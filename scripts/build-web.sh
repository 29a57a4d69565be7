#!/usr/bin/env bash
# Builds the browser version of the game from this tree on Debian 12 with Debian's
# emscripten: installs the compiler, builds the libraries from Debian's sources (cached
# outside the checkout, see scripts/build-web-deps.sh), makes the game data with the build
# machine's own tools when it is missing, builds the game and assembles a site ready to
# host: the page (platform/web/site/) beside the program's files.
#   scripts/build-web.sh [BUILD_DIR [TARGET...]]      (default build-web)
#   scripts/build-web.sh BUILD_DIR --examples         the game and the framework's examples
# Leaves BUILD_DIR/site/ (serve it with scripts/serve-web.sh); given targets, builds only
# those and assembles nothing but the sites of the examples among them. Each example of
# examples/ (hello, memory) is a site of its own: BUILD_DIR/examples/NAME/site/, its page
# made by cmake/WebExamples.cmake (serve it with scripts/serve-web.sh BUILD_DIR/examples/NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
targets=("${@:2}")
examples=(hello memory)
with_examples=0
if [ "${targets[*]}" = --examples ]; then
  with_examples=1
  targets=()
fi
jobs=${ZUBBOS_JOBS:-2}
started=$(date +%s)
# emcc's optimizer needs Debian's JavaScript modules (acorn) even under another node, and
# emcc, a Python program run for every compile, is run by the system's Python (see
# scripts/build-web-deps.sh).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

scripts/install-deps.sh --web
prefix=$(nice -n 10 scripts/build-web-deps.sh | tail -1)
scripts/game-data.sh build-web

# What CMake found in another set of libraries stays in its cache: a build configured
# against another set starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "ZUBBOS_WEB_DEPS:PATH=$prefix" "$build/CMakeCache.txt"; then
  echo "build-web: the libraries are now $prefix: configuring $build afresh"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DZUBBOS_WEB_DEPS="$prefix" "${launcher[@]}" >/dev/null

# The licence of the faces every program in our page preloads for its own text
# (cmake/Web.cmake), which goes with them into each site.
font_licence=/usr/share/doc/fonts-dejavu-core/copyright

# An example's site: the page's script and style, the page cmake made for it, its program
# and the faces' licence.
assemble_example() {
  local name=$1 from=$build/examples/$1 site=$build/examples/$1/site
  rm -rf "$site"
  mkdir -p "$site"
  cp platform/web/site/page.js platform/web/site/page.css "$from/index.html" "$site/"
  cp "$from/$name.js" "$from/$name.wasm" "$site/"
  cp "$font_licence" "$site/dejavu-fonts-licence.txt"
  local optional
  for optional in "$name.data" "$name.worker.js"; do
    if [ -f "$from/$optional" ]; then cp "$from/$optional" "$site/"; fi
  done
  echo "build-web: $name's site is in $site"
}

if [ ${#targets[@]} -gt 0 ]; then
  nice -n 10 cmake --build "$build" -j"$jobs" --target "${targets[@]}"
  for target in "${targets[@]}"; do
    for example in "${examples[@]}"; do
      if [ "$target" = "$example" ]; then assemble_example "$example"; fi
    done
  done
  echo "build-web: built ${targets[*]} in $(($(date +%s) - started)) s"
  exit 0
fi
built=(zubbos3)
if [ $with_examples = 1 ]; then built+=("${examples[@]}"); fi
nice -n 10 cmake --build "$build" -j"$jobs" --target "${built[@]}"
if [ $with_examples = 1 ]; then
  for example in "${examples[@]}"; do
    assemble_example "$example"
  done
fi

# The site: the page's files and the program's, and the game's icon for the tab.
site=$build/site
[ -f platform/web/site/index.html ] || { echo "build-web: no page in platform/web/site/" >&2; exit 1; }
rm -rf "$site"
mkdir -p "$site"
cp -r platform/web/site/. "$site/"
cp "$build"/game/zubbos3.js "$build"/game/zubbos3.wasm "$build"/game/zubbos3.data "$site/"
[ -f "$build/game/zubbos3.worker.js" ] && cp "$build/game/zubbos3.worker.js" "$site/"
cp Data/Icons/zubbos3-48.png "$site/favicon.png"
cp Data/Icons/zubbos3-256.png "$site/icon-256.png"
cp "$font_licence" "$site/dejavu-fonts-licence.txt"
echo "build-web: built in $(($(date +%s) - started)) s:"
ls -l "$site"
