# The framework's public headers, staged as a game includes them (zubbos/<layer>/...):
# what the dev package installs and the API reference is made from (cmake/Package.cmake),
# and what the browser build's examples compile against (cmake/WebExamples.cmake).
# Defines ZUBBOS_LAYERS, ZUBBOS_PUBLIC_HEADERS, ZUBBOS_STAGED_HEADERS and the target
# zubbos_public_headers.
set(ZUBBOS_LAYERS platform files graphics audio framework)

# What a game includes itself, by file name (wherever the file lives in the layers); the
# headers these include become public with them.
set(ZUBBOS_PUBLIC_HEADERS
    # The application object, widgets, buttons, text fields and dialogs.
    ZurerEzaBase.h Widget.h WidgetContainer.h WidgetManager.h WidgetFlags.h ButtonWidget.h
    ButtonListener.h TextField.h Dialog.h DialogButton.h DialogListener.h
    # What a game's main calls before the application object exists; demo and settings files.
    CrashReporter.h CrashWindow.h DataFolder.h DemoFile.h SettingsStore.h
    # Drawing, pictures and fonts.
    Graphics.h Image.h MemoryImage.h DDImage.h DDInterface.h Color.h Rect.h Geometry.h
    DrawMode.h Font.h ImageFont.h FontData.h SysFont.h ImageFile.h StandaloneFontHost.h
    # Sound effects and music.
    SoundManager.h SoundInstance.h MusicInterface.h
    # Pak archives, and writing files safely.
    PakInterface.h PakFormat.h AtomicFile.h
    # Time, keys, message boxes and folders.
    Clock.h FakeClock.h VirtualKeys.h MessageBox.h WindowMessage.h ProgramFolder.h
    AppDataFolder.h)

# The staged copy of the public headers (also what the API reference is made from).
set(ZUBBOS_STAGED_HEADERS ${CMAKE_BINARY_DIR}/public)
set(layerHeaderGlobs)
foreach(layer ${ZUBBOS_LAYERS})
  list(APPEND layerHeaderGlobs ${CMAKE_SOURCE_DIR}/${layer}/*.h)
endforeach()
file(GLOB_RECURSE layerHeaders CONFIGURE_DEPENDS ${layerHeaderGlobs})
list(JOIN ZUBBOS_LAYERS "," layerArgument)
list(JOIN ZUBBOS_PUBLIC_HEADERS "," entryArgument)
add_custom_command(
  OUTPUT ${ZUBBOS_STAGED_HEADERS}/public-headers.txt
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${ZUBBOS_STAGED_HEADERS}
          -DLAYERS=${layerArgument} -DENTRIES=${entryArgument}
          -P ${CMAKE_SOURCE_DIR}/cmake/PublicHeaders.cmake
  DEPENDS ${layerHeaders} ${CMAKE_SOURCE_DIR}/cmake/PublicHeaders.cmake
  COMMENT "Staging the framework's public headers"
  VERBATIM)
add_custom_target(zubbos_public_headers ALL DEPENDS ${ZUBBOS_STAGED_HEADERS}/public-headers.txt)
