# Runs at install time (from cmake/Install.cmake): writes the desktop menu entry with
# the program's installed path, which only the install knows (cpack and `--prefix`
# choose the prefix then). Needs entry_template, program_dir and applications_dir.
set(program "${CMAKE_INSTALL_PREFIX}/${program_dir}/zubbos3")
# The entry format takes a path with blanks only in double quotes.
if(program MATCHES "[ \t]")
  set(program "\"${program}\"")
endif()
file(READ "${entry_template}" entry)
string(REPLACE "@PROGRAM@" "${program}" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${applications_dir}")
message(STATUS "Installing: ${target}/zubbos3.desktop")
file(MAKE_DIRECTORY "${target}")
file(WRITE "${target}/zubbos3.desktop" "${entry}")
