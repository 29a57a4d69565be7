# What the Windows install, the portable zip and the NSIS installer hold, all in one folder:
#   zubbos3.exe, the DLLs it loads (ours cross-built, the compiler's run-time ones),
#   main.pak and Data/Sfx (made by the build machine's data tools).
# The game finds its data in its own folder. Nothing is stripped: a crash report names our
# functions from the program's symbol table.
install(FILES ${CMAKE_SOURCE_DIR}/main.pak DESTINATION .)
install(DIRECTORY ${ZUBBOS_DATA_DIR}/Sfx DESTINATION Data FILES_MATCHING PATTERN "*.ogg")
file(GLOB runtime_dlls ${ZUBBOS_WIN_DEPS}/bin/*.dll)
install(FILES ${runtime_dlls} DESTINATION .)

set(CPACK_PACKAGE_NAME zubbos3)
set(CPACK_PACKAGE_VENDOR "Tolbrek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zubbos 3 - Quorvian Planets (DEMO), a 2-D puzzle game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zubbos 3")
set(CPACK_PACKAGE_FILE_NAME "zubbos3-${PROJECT_VERSION}-win64")
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_STRIP_FILES OFF)
# The zip unpacks into a folder of its own, runnable from wherever it is put.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Start-menu shortcut, and on the installer's options page an optional desktop one.
set(CPACK_PACKAGE_EXECUTABLES zubbos3 "Zubbos 3 - Quorvian Planets (DEMO)")
set(CPACK_CREATE_DESKTOP_LINKS zubbos3)
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_DISPLAY_NAME "Zubbos 3 - Quorvian Planets (DEMO)")
set(CPACK_NSIS_PACKAGE_NAME "Zubbos 3 - Quorvian Planets (DEMO)")
set(CPACK_NSIS_INSTALLED_ICON_NAME zubbos3.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The uninstaller removes what was installed; the player's settings (the registry key) and
# saves (in %APPDATA%) stay unless the player says so.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  IfSilent keepPlayerFiles
  MessageBox MB_YESNO "Also remove your settings and saved files?" IDNO keepPlayerFiles
  DeleteRegKey HKCU "Software\Tolbrek\Zubbos3"
  RMDir /r "$APPDATA\Zubbos 3 - Quorvian Planets (DEMO)"
  keepPlayerFiles:
]=])
include(CPack)
