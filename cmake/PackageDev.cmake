# Read by cpack after the game's package settings (CPACK_PROJECT_CONFIG_FILE): with
# `-D ZUBBOS_DEV_PACKAGE=ON` the package is libzubbos-dev, the framework for building
# other games (the dev component of cmake/Package.cmake), instead of the game.
if(NOT ZUBBOS_DEV_PACKAGE)
  return()
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ZUBBOS_DEV_PROJECTS}")
set(CPACK_PACKAGE_NAME libzubbos-dev)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2-D game framework: static libraries, headers, CMake package")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The application object with its fixed 100 Hz update loop, a widget tree with
buttons, text fields and dialogs, software drawing, image and bitmap font
readers, sound effects and music, pak archives, demo recording and playback
and crash reports, for building games with find_package(Zubbos) or
pkg-config zubbos-framework.")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-dev, libx11-dev, libxss-dev, zlib1g-dev, libpng-dev, libjpeg-dev, libogg-dev, libvorbis-dev, libfreetype-dev, libfontconfig-dev, libopenmpt-dev, libmpg123-dev, libdw-dev, pkg-config")
