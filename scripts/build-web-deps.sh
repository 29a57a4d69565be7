#!/usr/bin/env bash
# Builds the third-party libraries of the browser build from Debian 12's own source
# packages, at the versions the Linux build uses, with Debian's emscripten: static, with
# threads (-pthread: every object of a program with threads must have it). Each library
# goes into a prefix of its own, keyed by its source version, its recipe, the compiler's
# version and the keys of the libraries it is built against, so that a change rebuilds only
# what it touches:
#   ${ZUBBOS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zubbos-web-deps}/lib-SRC-<key>
# and the set is gathered into one prefix named by all the keys, <key>/, which is printed as
# the last line of standard output; progress goes to stderr.
# Of OpenJPEG, which the desktop builds load at run time when present, only the headers the
# reader is compiled against: a browser loads no code at run time, and the game's data has
# no JPEG-2000. Left out: GoogleTest and the benchmark library (the web build is tested in
# the browser, through the page).
# Run it under nice for a build in the background: it sets no priority of its own.
# Environment: ZUBBOS_JOBS (parallel jobs, 2), ZUBBOS_WEB_DEPS_CACHE (cache root).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZUBBOS_JOBS:-2}
cacheRoot=${ZUBBOS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zubbos-web-deps}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's optimizer needs Debian's JavaScript modules (acorn) even under another node; and
# emcc is a Python program run for every compile, which a python3 found first on PATH (a
# version manager's shim) can make several times slower.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

say() { echo "build-web-deps: $*" >&2; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

pins=(
  zlib:zlib1g-dev libsdl2:libsdl2-dev libpng1.6:libpng-dev libjpeg-turbo:libjpeg62-turbo-dev
  libogg:libogg-dev libvorbis:libvorbis-dev freetype:libfreetype-dev
  mpg123:libmpg123-dev libopenmpt:libopenmpt-dev openjpeg2:libopenjp2-7-dev
)
# The libraries each one is built against.
declare -A needs=([libpng1.6]=zlib [freetype]=zlib [libvorbis]=libogg)
declare -A version
# shellcheck source=scripts/debian-sources.sh
. "$here/scripts/debian-sources.sh"
download_pinned_sources

compilerVersion=$(dpkg-query -W -f='${Version}' emscripten)
cflags="-O2 -pthread"
# What a configure found out about this compiler before, kept beside this script
# (scripts/record-configure-checks.sh): under emcc each check is a compile and a link, and
# SDL2's few hundred take half an hour on a loaded machine. Used only when recorded with
# this compiler from this source version; else each check runs, as it must.
checks_of() { # checks_of SRC EXTENSION: prints the recorded file, or nothing
  local file=$here/scripts/web-deps/$1-checks.$2
  [ -f "$file" ] && sed -n 1p "$file" | grep -qF "of $1 ${version[$1]} with" &&
    sed -n 2p "$file" | grep -qF "# emscripten $compilerVersion;" && echo "$file"
  return 0
}

# What every recipe calls; its text is part of every library's key.
cmake_lib() { # cmake_lib [cmake args...]: configures $dir to install into $into
  local recorded
  recorded=$(checks_of "$src" cmake)
  cmake ${recorded:+-C "$recorded"} -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$into" \
    -DCMAKE_PREFIX_PATH="$depPrefixes" -DCMAKE_FIND_ROOT_PATH="$depPrefixes" \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" "${launcher[@]}" "$@" >&2
}
cmake_build_install() {
  cmake --build "$build" -j"$jobs" >&2
  cmake --install "$build" >&2
}
autotools_lib() { # autotools_lib [configure args...]: configure, build and install
  mkdir -p "$build"
  local recorded
  recorded=$(checks_of "$src" cache)
  if [ -n "$recorded" ]; then cp "$recorded" "$build/config.cache"; else : >"$build/config.cache"; fi
  (cd "$build" &&
    CC="${ccachePrefix}emcc" CXX="${ccachePrefix}em++" AR=emar RANLIB=emranlib \
      CFLAGS="$cflags" CXXFLAGS="$cflags" LDFLAGS=-pthread \
      PKG_CONFIG_LIBDIR="$depPkgConfig" PKG_CONFIG_PATH= \
      "$dir"/configure --prefix="$into" --enable-static --disable-shared \
      --disable-dependency-tracking --cache-file=config.cache -q "$@" >&2 &&
    make -j"$jobs" >&2 && make install >&2)
}

# The recipes, one per source package (its name with '.' and '-' as '_').
recipe_zlib() {
  # Its CMake build wants a resource file Debian's tarball lacks; its own configure builds
  # in the source folder.
  cp -a "$dir/." "$build/"
  (cd "$build" && CC="${ccachePrefix}emcc" AR=emar RANLIB=emranlib CFLAGS="$cflags" \
    ./configure --static --prefix="$into" >&2 &&
    make -j"$jobs" libz.a >&2 && make install >&2)
}
recipe_libsdl2() {
  cmake_lib -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=ON -DSDL_THREADS=ON
  cmake_build_install
}
recipe_libpng1_6() {
  # The x86 filter code is SSE2 intrinsics, which WebAssembly has only with its SIMD.
  cmake_lib -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=OFF \
    -DZLIB_ROOT="$depPrefixes"
  cmake_build_install
}
recipe_libjpeg_turbo() {
  # CMake's check_type_size runs what it compiles, which emcc makes as .js: the sizes of
  # wasm32 are given. Its build always makes the command-line programs too: the library
  # is built alone and installed by hand.
  cmake_lib -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF -DCMAKE_SIZEOF_VOID_P=4 -DSIZE_T=4 -DHAVE_SIZE_T=TRUE \
    -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE
  cmake --build "$build" --target jpeg-static -j"$jobs" >&2
  mkdir -p "$into/lib/pkgconfig" "$into/include"
  cp "$build"/libjpeg.a "$into/lib/"
  cp "$dir"/jpeglib.h "$dir"/jmorecfg.h "$dir"/jerror.h "$build"/jconfig.h "$into/include/"
  cp "$build"/pkgscripts/libjpeg.pc "$into/lib/pkgconfig/"
}
recipe_libogg() {
  # The integer sizes of wasm32, which check_type_size cannot read from a .js program.
  local sizes=() type size
  for type in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 \
    LONG:4 LONG_LONG:8; do
    size=${type#*:} type=${type%%:*}
    sizes+=(-D"${type}_SIZE=$size" -D"HAVE_${type}_SIZE=TRUE")
  done
  cmake_lib -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
  cmake_build_install
}
recipe_libvorbis() {
  # With the flags Debian's Linux package gets (its configure's Linux flags, then Debian's
  # -O2), as for Windows: the decoder's floating point rounds as the Linux build's does.
  cmake_lib -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -ffast-math -fsigned-char -D_REENTRANT"
  cmake_build_install
}
recipe_freetype() {
  # Only TrueType faces are read through it. Its gzip support is built against the
  # prefix's zlib: without it, FreeType compiles a private copy whose symbols clash with
  # zlib's in the static link.
  cmake_lib -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$depPrefixes" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_build_install
}
recipe_mpg123() {
  # Its config.sub knows no emscripten triple; wasm32 Linux is what it builds as.
  autotools_lib --host=wasm32-unknown-linux-gnu --disable-components --enable-libmpg123 \
    --with-cpu=generic_fpu --disable-modules
}
recipe_libopenmpt() {
  autotools_lib --host=wasm32-unknown-linux-gnu \
    --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
    --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
    --without-flac
}

recipe_openjpeg2() {
  # Its headers alone (its configure writes opj_config.h): the JPEG-2000 reader is compiled
  # against them and finds no library to load in the browser, so such a picture is "not
  # loaded" there.
  cmake_lib -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF \
    -DBUILD_TESTING=OFF -DBUILD_DOC=OFF -DBUILD_JPIP=OFF
  cmake --install "$build" --component Headers >&2
}

common=$(declare -f cmake_lib cmake_build_install autotools_lib checks_of; echo "$cflags")
declare -A key
for pin in "${pins[@]}"; do
  src=${pin%%:*}
  key[$src]=$( { echo "$src=${version[$src]} emscripten=$compilerVersion"
                 echo "$common"; declare -f "recipe_${src//[.-]/_}"
                 cat "$here/scripts/web-deps/$src"-checks.* 2>/dev/null || true
                 for need in ${needs[$src]:-}; do echo "${key[$need]}"; done; } |
               sha256sum | cut -c1-16)
done
setKey=$(for pin in "${pins[@]}"; do echo "${key[${pin%%:*}]}"; done | sha256sum | cut -c1-16)
prefix=$cacheRoot/$setKey

# Each use stamps what it uses; a library or a set unused for two weeks (an older version's
# or an older recipe's) is removed, and so is an unfinished build of another key.
prune_stale() {
  local d name used
  for d in "$cacheRoot"/[0-9a-f]*[0-9a-f] "$cacheRoot"/lib-* "$cacheRoot"/work-*; do
    [ -e "$d" ] || continue
    name=${d##*/} used=""
    for pin in "${pins[@]}"; do
      src=${pin%%:*}
      case $name in "lib-$src-${key[$src]}" | "work-$src-${key[$src]}") used=1 ;; esac
    done
    [ "$name" = "$setKey" ] && used=1
    [ -n "$used" ] && continue
    if [ -n "$(find "$d" -maxdepth 1 -name .complete -mtime +14 2>/dev/null)" ] ||
      { [ "$name" != "${name#work-}" ] && [ -n "$(find "$d" -maxdepth 0 -mtime +1 2>/dev/null)" ]; }; then
      say "removing $d, unused for a while"
      rm -rf "$d"
    fi
  done
}
mkdir -p "$cacheRoot"
prune_stale

if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.complete"
  for pin in "${pins[@]}"; do touch "$cacheRoot/lib-${pin%%:*}-${key[${pin%%:*}]}/.complete"; done
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

launcher=()
ccachePrefix=""
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  ccachePrefix="ccache "
  # A library built again under a new key compiles the same sources in another folder:
  # paths relative to the cache let it reuse what was compiled before.
  export CCACHE_BASEDIR=$cacheRoot CCACHE_NOHASHDIR=1
fi

started=$(date +%s)
for pin in "${pins[@]}"; do
  src=${pin%%:*}
  into=$cacheRoot/lib-$src-${key[$src]}
  if [ -f "$into/.complete" ]; then
    touch "$into/.complete"
    say "$src ${version[$src]} already in $into"
    continue
  fi
  t0=$(date +%s)
  work=$cacheRoot/work-$src-${key[$src]}
  dir=$(unpack_source "$src" "$work") || { say "cannot unpack the source of $src ${version[$src]}"; exit 1; }
  build=$work/build
  rm -rf "$build" "$into"
  mkdir -p "$build"
  depPrefixes="" depPkgConfig=""
  for need in ${needs[$src]:-}; do
    depPrefixes+="${depPrefixes:+;}$cacheRoot/lib-$need-${key[$need]}"
    depPkgConfig+="${depPkgConfig:+:}$cacheRoot/lib-$need-${key[$need]}/lib/pkgconfig"
  done
  "recipe_${src//[.-]/_}"
  touch "$into/.complete"
  # What its configure found out, kept for scripts/record-configure-checks.sh.
  mkdir -p "$cacheRoot/checks"
  for found in "$build/CMakeCache.txt" "$build/config.cache"; do
    [ -f "$found" ] && cp "$found" "$cacheRoot/checks/$src-${found##*/}"
  done
  rm -rf "$work"
  say "built $src ${version[$src]} in $(($(date +%s) - t0)) s"
done

# The set: every library's files in one prefix, their pkg-config and CMake files naming it.
# It is put together beside its place and moved there whole, so that a gathering cut short
# (each library brings its own .complete) is never taken for a finished set; an abandoned
# one is a work folder, removed as those are.
gathering=$cacheRoot/work-set-$setKey
rm -rf "$prefix" "$gathering"
mkdir -p "$gathering"
for pin in "${pins[@]}"; do
  src=${pin%%:*}
  from=$cacheRoot/lib-$src-${key[$src]}
  cp -a "$from/." "$gathering/"
  # Not every library has programs (bin/), and most files name no prefix: neither is a
  # failure of the gathering.
  for sub in lib bin; do
    [ -d "$gathering/$sub" ] || continue
    { grep -rlF --exclude='*.a' "$from" "$gathering/$sub" || [ $? -eq 1 ]; } |
      xargs -r sed -i "s|$from|$prefix|g"
  done
done
touch "$gathering/.complete"
mv "$gathering" "$prefix"
say "gathered every library into $prefix in $(($(date +%s) - started)) s"
echo "$prefix"
