# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads
# compilers, so that std::thread and std::mutex work). Used for the game and for the
# third-party libraries that scripts/build-windows-deps.sh builds from Debian's sources.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingwTriple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${mingwTriple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTriple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTriple}-windres)

# Libraries and headers come from the target's own tree (and the folders the caller adds to
# CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH), never from the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingwTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
