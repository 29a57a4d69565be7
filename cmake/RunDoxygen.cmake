# Runs Doxygen on the Doxyfile and fails on any warning but an undocumented member.
#   cmake -DDOXYGEN=... -DSOURCE=dir -DHEADERS=dir -DOUTPUT=dir -DVERSION=x -P RunDoxygen.cmake
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
set(ENV{ZUBBOS_DOC_HEADERS} ${HEADERS})
set(ENV{ZUBBOS_DOC_OUTPUT} ${OUTPUT})
set(ENV{ZUBBOS_DOC_VERSION} ${VERSION})
execute_process(COMMAND ${DOXYGEN} Doxyfile WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${status})")
endif()
file(STRINGS ${OUTPUT}/warnings.txt warnings)
list(FILTER warnings EXCLUDE REGEX "warning: Member .* is not documented\\.$")
# Continuation lines of a dropped warning start with blanks.
list(FILTER warnings EXCLUDE REGEX "^[ \t]")
if(warnings)
  list(JOIN warnings "\n" text)
  message(FATAL_ERROR "${text}\nthe API reference has the warnings above")
endif()
