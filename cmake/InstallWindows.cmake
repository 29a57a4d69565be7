# What the Windows install, the portable zip and the NSIS installer hold, all in one folder:
#   zubbos3.exe (with its icon and version block, game/zubbos3.rc.in), the DLLs it loads
#   (the cross-built libraries, zlib, the compiler's run-time ones), main.pak and Data/Sfx
#   (made by the build machine's data tools).
# The game finds its data in its own folder. The game is not stripped: a crash report names
# our functions from the program's symbol table. The DLLs lose only their debug sections
# (a hundred megabytes of them), keeping their symbol tables.
install(FILES ${CMAKE_SOURCE_DIR}/main.pak DESTINATION .)
install(DIRECTORY ${ZUBBOS_DATA_DIR}/Sfx DESTINATION Data FILES_MATCHING PATTERN "*.ogg")
# libpng loads zlib1.dll; wine brings one of its own, Windows does not.
find_file(ZUBBOS_ZLIB_DLL zlib1.dll HINTS ${ZLIB_LIBDIR} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB runtime_dlls ${ZUBBOS_WIN_DEPS}/bin/*.dll)
list(APPEND runtime_dlls ${ZUBBOS_ZLIB_DLL})
install(FILES ${runtime_dlls} DESTINATION .)
foreach(dll ${runtime_dlls})
  get_filename_component(dllName ${dll} NAME)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
                                        \"\${CMAKE_INSTALL_PREFIX}/${dllName}\"
                                COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

set(CPACK_PACKAGE_NAME zubbos3)
set(CPACK_PACKAGE_VENDOR "Tolbrek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zubbos 3 - Quorvian Planets (DEMO), a 2-D puzzle game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zubbos 3")
set(CPACK_PACKAGE_FILE_NAME "zubbos3-${PROJECT_VERSION}-win64")
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_STRIP_FILES OFF)
# The zip unpacks into a folder of its own, runnable from wherever it is put.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# A Start-menu shortcut, and a desktop one unless the player unticks it on the options
# page. CPack shows that page only with its offer to add the program to PATH, so the page
# is our own (cmake/nsis/NSIS.InstallOptions.ini.in): the desktop box alone, its answer
# to PATH always "no". A silent install reads the page's defaults: both shortcuts.
set(CPACK_PACKAGE_EXECUTABLES zubbos3 "Zubbos 3 - Quorvian Planets (DEMO)")
set(CPACK_CREATE_DESKTOP_LINKS zubbos3)
set(CPACK_NSIS_MODIFY_PATH ON)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/nsis)
set(CPACK_NSIS_DISPLAY_NAME "Zubbos 3 - Quorvian Planets (DEMO)")
set(CPACK_NSIS_PACKAGE_NAME "Zubbos 3 - Quorvian Planets (DEMO)")
set(CPACK_NSIS_INSTALLED_ICON_NAME zubbos3.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN zubbos3.exe)

# The licence page shows the game's terms, the text the Debian package's copyright file
# holds, as plain lines. They grant use and copying, so the page asks for no "I Agree":
# its button is Next (CPACK_NSIS_DEFINES below).
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/package/copyright copyrightLines)
set(terms "")
set(inLicense OFF)
foreach(line IN LISTS copyrightLines)
  if(line MATCHES "^Copyright: (.*)")
    string(APPEND terms "Zubbos 3 - Quorvian Planets (DEMO)\nCopyright ${CMAKE_MATCH_1}\n\n")
  elseif(line MATCHES "^License: ")
    set(inLicense ON)
  elseif(inLicense AND line STREQUAL " .")
    string(APPEND terms "\n")
  elseif(inLicense AND line MATCHES "^ (.*)")
    string(APPEND terms "${CMAKE_MATCH_1}\n")
  else()
    set(inLicense OFF)
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/terms.txt CONTENT "${terms}" @ONLY NEWLINE_STYLE CRLF)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/package/terms.txt)
# The installer and the uninstaller show the game's icon, and on their pages the game's
# own pictures (Data/Installer, made by zubbos-assetgen): the side picture on the welcome
# and finish pages, the header picture in the band above the others. (CPack's script gives
# the uninstaller no welcome or finish page; were it to, ours would show there too.)
# The paths are in the Windows form, which makensis takes on every host (it turns the
# backslashes into the host's separator); a missing picture fails the packing.
string(REPLACE "/" "\\" nsis_data_dir "${ZUBBOS_DATA_DIR}")
set(CPACK_NSIS_MUI_ICON "${nsis_data_dir}\\Icons\\zubbos3.ico")
set(CPACK_NSIS_MUI_UNIICON "${nsis_data_dir}\\Icons\\zubbos3.ico")
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP "${nsis_data_dir}\\Installer\\side.bmp")
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP "${nsis_data_dir}\\Installer\\side.bmp")
set(CPACK_NSIS_MUI_HEADERIMAGE "${nsis_data_dir}\\Installer\\header.bmp")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for the 64-bit game: it installs into the 64-bit Program Files and
# registry view, and runs under wine64, which cannot start the default 32-bit one. The
# line at the foot of every page is the game's, not NSIS's version (given here, as CPack's
# own setting for it trims the line, which makensis does only on Windows). Then the
# licence page's and the finish page's own words: MUI settings, which the pages that
# CPack's script inserts after these lines read.
set(CPACK_NSIS_DEFINES [=[Target amd64-unicode
  BrandingText "Tolbrek - Zubbos 3 - Quorvian Planets (DEMO) v@PROJECT_VERSION@"
  !define MUI_LICENSEPAGE_TEXT_TOP "The terms under which Tolbrek gives you this demo:"
  !define MUI_LICENSEPAGE_TEXT_BOTTOM "Click Next to continue."
  !define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
  !define MUI_FINISHPAGE_RUN_TEXT "Run the game now"]=])
string(CONFIGURE "${CPACK_NSIS_DEFINES}" CPACK_NSIS_DEFINES @ONLY)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The uninstaller removes what was installed; the player's settings (the registry key) and
# saves stay unless the player asks (a silent uninstall keeps them). The uninstaller runs
# in the all-users context when installed for all users, so the player's own folder comes
# from the environment, not $APPDATA. The vendor's key in the install's context goes too
# when nothing else of Tolbrek's is in it: CPack's script deletes the key under it that
# holds the install folder only after these lines, so that one goes here first (the script
# finds the Start menu folder from the uninstall entry as well).
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  DeleteRegKey SHCTX "Software\Tolbrek\Zubbos 3"
  DeleteRegKey /ifempty SHCTX "Software\Tolbrek"
  IfSilent keepPlayerFiles
  MessageBox MB_YESNO|MB_ICONQUESTION "Also remove your settings and saved games?" IDNO keepPlayerFiles
  DeleteRegKey HKCU "Software\Tolbrek\Zubbos3"
  DeleteRegKey /ifempty HKCU "Software\Tolbrek"
  ReadEnvStr $0 APPDATA
  StrCmp $0 "" keepPlayerFiles
  RMDir /r "$0\Zubbos 3 - Quorvian Planets (DEMO)"
  keepPlayerFiles:
]=])
# Written into CPack's configuration as they are, quotes and backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
