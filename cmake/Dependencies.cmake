# Third-party libraries: on Linux from Debian's -dev packages (scripts/install-deps.sh), on
# Windows from the prefix scripts/build-windows-deps.sh cross-builds (ZUBBOS_WIN_DEPS), in
# the browser from the one scripts/build-web-deps.sh builds (ZUBBOS_WEB_DEPS).

# zubbos_dependency_prefix(VAR WHAT SCRIPT [PKG_CONFIG_DIR...]): a cross build's libraries
# come from the prefix in the cache variable VAR, made by SCRIPT; pkg-config and CMake's
# searches look only there (and in the given pkg-config folders), never at the build
# machine's own libraries.
macro(zubbos_dependency_prefix var what script)
  set(${var} "" CACHE PATH "Prefix of the ${what} (${script})")
  if(NOT EXISTS "${${var}}/.complete")
    message(FATAL_ERROR "No ${what} at '${${var}}': run ${script}")
  endif()
  string(JOIN ":" pkgConfigDirs "${${var}}/lib/pkgconfig" ${ARGN})
  set(ENV{PKG_CONFIG_LIBDIR} "${pkgConfigDirs}")
  set(ENV{PKG_CONFIG_PATH} "")
  list(APPEND CMAKE_PREFIX_PATH ${${var}})
  list(APPEND CMAKE_FIND_ROOT_PATH ${${var}})
endmacro()

# The libraries beside SDL that a cross build takes from its prefix, each one's users
# before the libraries it uses (the order a static link wants).
macro(zubbos_find_cross_libraries)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
  pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
  pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
endmacro()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsDependencies.cmake)
  return()
endif()
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xscrnsaver)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET ogg vorbis vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2 fontconfig)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
# What the platform layer links beside SDL: the X server's own calls, fontconfig (which comes
# with FreeType's module) and libdw (elfutils), which names the functions and source lines
# of a crash report's stack.
set(ZUBBOS_SYSTEM_LIBS PkgConfig::X11 PkgConfig::FREETYPE dw)

if(ZUBBOS_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZUBBOS_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
