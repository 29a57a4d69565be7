# What `cmake --install` and `cpack -G DEB` put under the prefix, in the XDG/FHS layout:
#   bin/zubbos3                                  the game
#   share/zubbos3/main.pak, share/zubbos3/Data/Sfx   its pictures, fonts and sounds
#   share/applications/zubbos3.desktop           the desktop menu entry
#   share/icons/hicolor/NxN/apps/zubbos3.png     its icon, made by zubbos-assetgen
# The game finds the data from bin/ by the relative path to share/zubbos3.
install(FILES ${CMAKE_SOURCE_DIR}/main.pak DESTINATION ${ZUBBOS_INSTALL_DATA_DIR})
install(DIRECTORY ${ZUBBOS_DATA_DIR}/Sfx DESTINATION ${ZUBBOS_INSTALL_DATA_DIR}/Data
        FILES_MATCHING PATTERN "*.ogg")
install(FILES ${CMAKE_SOURCE_DIR}/cmake/desktop/zubbos3.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${ZUBBOS_DATA_DIR}/Icons/zubbos3-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zubbos3.png)
endforeach()

set(CPACK_PACKAGE_NAME zubbos3)
set(CPACK_PACKAGE_VENDOR "Tolbrek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zubbos 3 - Quorvian Planets (DEMO), a 2-D puzzle game")
set(CPACK_PACKAGE_CONTACT "Tolbrek <games@tolbrek.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library packages come from the program's own links; the faces its dialogs ask
# fontconfig for are not linked, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
