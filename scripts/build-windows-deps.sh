#!/usr/bin/env bash
# Cross-builds the third-party libraries of the Windows build from Debian 12's own source
# packages, at the versions the Linux build uses, into a cache folder outside the checkout:
#   ${ZUBBOS_WIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zubbos-win-deps}/<key>
# The key is made of the source package versions and this script's and the toolchain
# file's contents, so a new version or a changed recipe builds a fresh prefix and an
# unchanged one is reused. Only the libraries are built (no programs, docs, examples or
# tests of theirs). zlib is Debian's prebuilt libz-mingw-w64-dev.
# The prefix is printed as the last line of standard output; progress goes to stderr.
# Environment: ZUBBOS_JOBS (parallel jobs, 2), ZUBBOS_WIN_DEPS_CACHE (cache root).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
jobs=${ZUBBOS_JOBS:-2}
cacheRoot=${ZUBBOS_WIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zubbos-win-deps}

say() { echo "build-windows-deps: $*" >&2; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Source package and the binary package whose installed version pins it (the one the
# Linux build links against).
pins=(
  libsdl2:libsdl2-dev libpng1.6:libpng-dev libjpeg-turbo:libjpeg62-turbo-dev
  libogg:libogg-dev libvorbis:libvorbis-dev freetype:libfreetype-dev
  mpg123:libmpg123-dev libopenmpt:libopenmpt-dev openjpeg2:libopenjp2-7-dev
  googletest:libgtest-dev
)
declare -A version
# shellcheck source=scripts/debian-sources.sh
. "$here/scripts/debian-sources.sh"
download_pinned_sources

key=$( { for pin in "${pins[@]}"; do echo "${pin%%:*}=${version[${pin%%:*}]}"; done
         dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev g++-mingw-w64-x86-64-posix
         cat "$0" "$here/scripts/debian-sources.sh" "$toolchain"; } | sha256sum | cut -c1-16)
prefix=$cacheRoot/$key

# Each use stamps its prefix; a prefix of another key unused for two weeks (an older
# version's, or an older recipe's) is removed, and so is an unfinished build of another key.
prune_stale() {
  local d
  for d in "$cacheRoot"/[0-9a-f]*[0-9a-f] "$cacheRoot"/work-*; do
    case $d in "$prefix" | "$cacheRoot/work-$key") continue ;; esac
    if [ -n "$(find "$d" -maxdepth 1 -name .complete -mtime +14 2>/dev/null)" ] ||
      { [ "${d##*/}" != "${d##*/work-}" ] && [ -n "$(find "$d" -maxdepth 0 -mtime +1 2>/dev/null)" ]; }; then
      say "removing $d, unused for a while"
      rm -rf "$d"
    fi
  done
}
prune_stale

if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.complete"
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
mkdir -p "$prefix"
work=$cacheRoot/work-$key
mkdir -p "$work"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
ccachePrefix=""
command -v ccache >/dev/null && ccachePrefix="ccache "

# fetch SRC: unpacks the source package into $work/SRC and prints its folder.
fetch() {
  unpack_source "$1" "$work/$1"
}

cmake_lib() { # cmake_lib SRC SOURCEDIR [cmake args...]: configure, build and install
  local src=$1 dir=$2
  shift 2
  cmake -S "$dir" -B "$work/$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "${launcher[@]}" "$@" >&2
}

autotools_env() {
  export CC="${ccachePrefix}$triple-gcc-posix" CXX="${ccachePrefix}$triple-g++-posix"
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$triple/lib/pkgconfig PKG_CONFIG_PATH=
}

build_one() {
  local src=$1 dir t0
  t0=$(date +%s)
  dir=$(fetch "$src") || { say "cannot fetch the source of $src ${version[$src]}"; exit 1; }
  case $src in
    libsdl2)
      cmake_lib "$src" "$dir" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    libpng1.6)
      cmake_lib "$src" "$dir" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=OFF
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    libjpeg-turbo)
      # Its build always makes the command-line programs too: build the library alone
      # and install it by hand.
      cmake_lib "$src" "$dir" -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF \
        -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
      nice -n 10 cmake --build "$work/$src/build" --target jpeg -j"$jobs" >&2
      local b=$work/$src/build
      mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
      cp "$b"/libjpeg-*.dll "$prefix/bin/"
      cp "$b"/libjpeg.dll.a "$prefix/lib/"
      cp "$dir"/jpeglib.h "$dir"/jmorecfg.h "$dir"/jerror.h "$b"/jconfig.h "$prefix/include/"
      cp "$b"/pkgscripts/libjpeg.pc "$prefix/lib/pkgconfig/" ;;
    libogg)
      # Static, as vorbis is: its CMake build names the DLL libogg.dll but, through its .def
      # file, has the import library ask for ogg.dll, so a program linked with it never starts.
      cmake_lib "$src" "$dir" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    libvorbis)
      # Static: its CMake build hands mingw's linker a .def file made for Microsoft's.
      # Compiled with the flags Debian's Linux package gets (its configure's x86-64 Linux
      # flags, then Debian's -O2): the decoder's floating point then rounds as the Linux
      # build's does, and both decode a file to the same samples. Its CMake defaults (-O3,
      # no fast-math) change the last bit of some samples.
      cmake_lib "$src" "$dir" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -ffast-math -fsigned-char -D_REENTRANT"
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    freetype)
      # Only TrueType faces are read through it: no compressed or colour glyph formats.
      cmake_lib "$src" "$dir" -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    openjpeg2)
      cmake_lib "$src" "$dir" -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF -DBUILD_CODEC=OFF \
        -DBUILD_TESTING=OFF -DBUILD_DOC=OFF -DBUILD_JPIP=OFF
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    googletest)
      cmake_lib "$src" "$dir" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
      nice -n 10 cmake --build "$work/$src/build" -j"$jobs" >&2
      cmake --install "$work/$src/build" >&2 ;;
    mpg123)
      (autotools_env && mkdir -p "$work/$src/build" && cd "$work/$src/build" &&
        "$dir"/configure --host=$triple --prefix="$prefix" --enable-shared --disable-static \
          --disable-components --enable-libmpg123 --with-cpu=x86-64 --disable-modules \
          --disable-dependency-tracking -q >&2 &&
        nice -n 10 make -j"$jobs" >&2 && make install >&2) ;;
    libopenmpt)
      (autotools_env && mkdir -p "$work/$src/build" && cd "$work/$src/build" &&
        "$dir"/configure --host=$triple --prefix="$prefix" --enable-shared --disable-static \
          --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
          --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
          --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
          --without-flac --disable-dependency-tracking -q >&2 &&
        nice -n 10 make -j"$jobs" >&2 && make install >&2) ;;
  esac
  touch "$prefix/.built-$src"
  say "built $src ${version[$src]} in $(($(date +%s) - t0)) s"
}

for pin in "${pins[@]}"; do
  src=${pin%%:*}
  if [ -f "$prefix/.built-$src" ]; then
    say "$src ${version[$src]} already in $prefix"
  else
    build_one "$src"
  fi
done
# The compiler's own run-time DLLs go beside the libraries', so that one folder on the
# program's path holds everything the Windows programs load.
gccDir=$(dirname "$($triple-gcc-posix -print-libgcc-file-name)")
cp "$gccDir"/libstdc++-6.dll "$gccDir"/libgcc_s_seh-1.dll "$prefix/bin/"
cp /usr/$triple/lib/libwinpthread-1.dll "$prefix/bin/"
touch "$prefix/.complete"
rm -rf "$work"
say "built every library into $prefix in $(($(date +%s) - started)) s"
echo "$prefix"
