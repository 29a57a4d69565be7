# What `cmake --install` and `cpack -G DEB` put under the prefix (the game alone; the
# framework is the dev component, cmake/Package.cmake), in the XDG/FHS layout:
#   games/zubbos3                                the game
#   share/zubbos3/main.pak, share/zubbos3/Data/Sfx   its pictures, fonts and sounds
#   share/applications/zubbos3.desktop           the desktop menu entry
#   share/icons/hicolor/NxN/apps/zubbos3.png     its icon, made by zubbos-assetgen
#   share/man/man6/zubbos3.6.gz                  its manual page
#   share/doc/zubbos3/copyright, changelog.gz    what a Debian package must carry
#   lib/debug/.build-id/xx/rest.debug            the stripped program's symbols, for crash.txt
# The game finds the data from games/ by the relative path to share/zubbos3.
set(package_dir ${CMAKE_SOURCE_DIR}/cmake/package)
if(TARGET zubbos3)
  install(CODE "
    set(built \"$<TARGET_FILE:zubbos3>\")
    set(installed \"${ZUBBOS_INSTALL_PROGRAM_DIR}/zubbos3\")
    set(readelf \"${CMAKE_READELF}\")
    set(objcopy \"${CMAKE_OBJCOPY}\")
    set(strip \"${CMAKE_STRIP}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDebugFile.cmake\")")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/main.pak DESTINATION ${ZUBBOS_INSTALL_DATA_DIR})
install(DIRECTORY ${ZUBBOS_DATA_DIR}/Sfx DESTINATION ${ZUBBOS_INSTALL_DATA_DIR}/Data
        FILES_MATCHING PATTERN "*.ogg")
foreach(size 48 128 256)
  install(FILES ${ZUBBOS_DATA_DIR}/Icons/zubbos3-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zubbos3.png)
endforeach()

# The menu entry starts the program by its installed path: games/ is on a user's PATH
# only under /usr and /usr/local, not under a prefix such as ~/.local.
install(CODE "
  set(entry_template \"${CMAKE_SOURCE_DIR}/cmake/desktop/zubbos3.desktop.in\")
  set(program_dir \"${ZUBBOS_INSTALL_PROGRAM_DIR}\")
  set(applications_dir \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${package_dir}/InstallDesktopEntry.cmake\")")

# Manual page and changelog compressed as Debian wants them: gzip -9, no name or time
# stamp, so that the package is the same on every build.
find_program(ZUBBOS_GZIP gzip REQUIRED)
set(packed_dir ${CMAKE_BINARY_DIR}/package)
add_custom_command(
  OUTPUT ${packed_dir}/zubbos3.6.gz ${packed_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packed_dir}
  COMMAND ${ZUBBOS_GZIP} -9nc ${package_dir}/zubbos3.6 > ${packed_dir}/zubbos3.6.gz
  COMMAND ${ZUBBOS_GZIP} -9nc ${package_dir}/changelog > ${packed_dir}/changelog.gz
  DEPENDS ${package_dir}/zubbos3.6 ${package_dir}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(zubbos_package_docs ALL DEPENDS ${packed_dir}/zubbos3.6.gz ${packed_dir}/changelog.gz)
install(FILES ${packed_dir}/zubbos3.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${package_dir}/copyright ${packed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zubbos3)
# libzubbos-dev comes from the same source as the game (CPACK_DEBIAN_PACKAGE_SOURCE): it
# carries the same terms and the same changelog.
install(FILES ${package_dir}/copyright ${packed_dir}/changelog.gz DESTINATION ${ZUBBOS_DEV_DOC_DIR}
        COMPONENT dev EXCLUDE_FROM_ALL)
install(FILES ${package_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME zubbos3)

set(CPACK_PACKAGE_NAME zubbos3)
set(CPACK_DEBIAN_PACKAGE_SOURCE zubbos3)
set(CPACK_PACKAGE_VENDOR "Tolbrek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-driven puzzle game: steer the Zubbos home")
# The summary is the package's synopsis; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zubbos 3 - Quorvian Planets (DEMO). Small creatures, the Zubbos, walk by
themselves across a tile grid; the player steers them home by laying and
turning arrow tiles, while blocks, lift tubes, chutes, transporters, switches
and a countdown clock stand in the way.
.
This demo holds three planets. Each won planet shows a passcode that starts
the game at the next one. The game can record a run and play it back.")
set(CPACK_PACKAGE_CONTACT "Tolbrek <games@tolbrek.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library packages come from the program's own links; the faces its dialogs ask
# fontconfig for are not linked, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
