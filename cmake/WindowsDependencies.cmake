# The Windows build's third-party libraries: the prefix that scripts/build-windows-deps.sh
# cross-built from Debian's sources (ZUBBOS_WIN_DEPS), and zlib from libz-mingw-w64-dev.
# pkg-config must look only there, never at the build machine's own libraries.
zubbos_dependency_prefix(ZUBBOS_WIN_DEPS "cross-built libraries" scripts/build-windows.sh
                         /usr/x86_64-w64-mingw32/lib/pkgconfig)
# localtime_r and the other thread-safe POSIX time calls of mingw-w64's C library.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Our own main() is the entry point (SDL_MAIN_HANDLED): SDL2main's would rename it, and
# the tests' main comes from GoogleTest. The console subsystem lets the tools and tests
# write to standard output; the game itself asks for the window subsystem.
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_COMPILE_OPTIONS ""
  INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED
  INTERFACE_LINK_OPTIONS ""
  INTERFACE_LINK_LIBRARIES "${ZUBBOS_WIN_DEPS}/lib/libSDL2.dll.a")
zubbos_find_cross_libraries()

# The registry (advapi32), the shell's "open" (shell32), windows and idle time (user32),
# fonts (gdi32), the user-only ACLs (advapi32), the stack walk of a crash report, version
# resources (version) and the timer resolution (winmm).
set(ZUBBOS_SYSTEM_LIBS advapi32 shell32 user32 gdi32 ole32 version winmm)

if(ZUBBOS_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # CTest runs the Windows programs (and lists their test cases) under wine.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
  # Tests of POSIX behaviour (descriptors, signals, fork, X11, fontconfig); their Windows
  # counterparts are in tests/platform/win.
  set(ZUBBOS_POSIX_ONLY_TESTS SingleInstanceTest RegularFileTest X11WindowTest AppDataFolderTest
      AudioOutputTest AppSettingsTest DialogWindowTest CrashRunTest QuickClickWindowTest
      PakInterfaceTest
      # Traces the save's fsync and rename by defining them over the C library's.
      SettingsSaveSyncTest
      # Descriptor limits, checked in forked children.
      ResourceLimitsTest
      # Counts the process's threads in /proc.
      VideoSessionTest
      # An X server of the test's own (tests/support/PrivateDisplay.h: Xvfb started with
      # posix_spawn and watched with poll), read back through Xlib: the message box test
      # finds the box among the X windows, the cursor test reads the window's pixels.
      MessageBoxTest SoftwareCursorTest
      # The game started as a process of its own with posix_spawn, signalled and waited for
      # (tests/support/GameProcess.h), which has no Windows side yet.
      HoldAndQuitWindowTest DemoRecordingRunTest StartupRunTest
      # The POSIX crash handler (signals, ELF symbols); tests/platform/win and
      # tests/framework/crash/win hold the Windows side.
      CrashReporterTest CrashSignalsTest
      # A window manager on an X server of the test's own, and the window's frame read
      # through X: the place a window keeps is the window system's business on Windows.
      WindowPlaceTest)
endif()
