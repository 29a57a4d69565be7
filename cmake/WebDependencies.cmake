# The browser build's third-party libraries: the prefix that scripts/build-web-deps.sh
# built with emscripten from Debian's sources (ZUBBOS_WEB_DEPS), all static.
zubbos_dependency_prefix(ZUBBOS_WEB_DEPS "libraries built for the browser" scripts/build-web.sh)
# The game runs its loading and cursor threads as on the desktop: every object linked into
# a program with threads must be compiled for them, the libraries' included.
add_compile_options(-pthread)
add_link_options(-pthread)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
zubbos_find_cross_libraries()

# The browser is the system: nothing beside SDL and the C library.
set(ZUBBOS_SYSTEM_LIBS "")
