# `docs`: the framework's API reference in HTML (BUILD/docs/html/index.html), made by
# Doxygen from the staged public headers (cmake/Package.cmake) and docs/. Doxygen's
# warnings are errors, except that a member may go without a comment: a class may not.
#
# The dev component (and libzubbos-dev) carries the guide, the examples and, when `docs` was
# built before installing, the reference, in share/doc/libzubbos-dev.
set(ZUBBOS_DEV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/libzubbos-dev)
install(FILES ${CMAKE_SOURCE_DIR}/docs/getting-started.md DESTINATION ${ZUBBOS_DEV_DOC_DIR}
        COMPONENT dev EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${ZUBBOS_DEV_DOC_DIR}/examples
        COMPONENT dev EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_BINARY_DIR}/docs/html/ DESTINATION ${ZUBBOS_DEV_DOC_DIR}/reference
        COMPONENT dev OPTIONAL EXCLUDE_FROM_ALL)
find_program(DOXYGEN_EXECUTABLE doxygen)
if(NOT DOXYGEN_EXECUTABLE)
  add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E echo "docs: doxygen is not installed"
                         COMMAND ${CMAKE_COMMAND} -E false)
  return()
endif()
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DSOURCE=${CMAKE_SOURCE_DIR}
          -DHEADERS=${ZUBBOS_STAGED_HEADERS}/zubbos -DOUTPUT=${CMAKE_BINARY_DIR}/docs
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/RunDoxygen.cmake
  DEPENDS zubbos_public_headers
  COMMENT "Making the API reference in ${CMAKE_BINARY_DIR}/docs/html"
  VERBATIM)
