# Run by `cmake --install` after the game is installed (see Install.cmake): moves its
# symbols and line information into a separate file named by the program's build id, where
# the crash reporter's symboliser looks (PREFIX/lib/debug/.build-id/xx/rest.debug), and
# strips the installed program. Takes `built` (the program in the build tree) and
# `installed` (relative to the prefix).
execute_process(COMMAND "${readelf}" -n "${built}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${built} has no build id, so no crash report could find its debug file")
endif()
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(debugFile "${root}/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
get_filename_component(debugDir "${debugFile}" DIRECTORY)
file(MAKE_DIRECTORY "${debugDir}")
message(STATUS "Installing: ${debugFile}")
execute_process(COMMAND "${objcopy}" --only-keep-debug --compress-debug-sections "${built}"
                        "${debugFile}" COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${debugFile}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND "${strip}" --strip-all "${root}/${installed}" COMMAND_ERROR_IS_FATAL ANY)
