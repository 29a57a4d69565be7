# The framework as a library for other games. `cmake --install BUILD --component dev`
# puts under the prefix:
#   include/zubbos/<layer>/...        the public headers (cmake/PublicHeaders.cmake)
#   LIB/libzubbos_<layer>.a           the five layers, lowest first: platform, files,
#                                     graphics, audio, framework; with
#                                     -DBUILD_SHARED_LIBS=ON one libzubbos-framework.so
#                                     instead, exporting only the public API
#   LIB/cmake/Zubbos/                 ZubbosConfig.cmake, its version file and the imported
#                                     targets Zubbos::platform ... Zubbos::framework, each
#                                     bringing the layers below it and their libraries
#   LIB/pkgconfig/zubbos-framework.pc the same for builds without CMake
# A plain `cmake --install BUILD` leaves all of it out (EXCLUDE_FROM_ALL): that is the game.
include(CMakePackageConfigHelpers)

# LIB is the multiarch folder (lib/x86_64-linux-gnu) where the compiler has one, as Debian
# lays out every prefix: the libraries and the CMake and pkg-config files are built for one
# architecture, and a cross build's pkg-config (x86_64-linux-gnu-pkg-config) looks for them
# only there. Another libdir given on the command line (lib64, say) is kept.
set(ZUBBOS_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(ZUBBOS_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()

include(${CMAKE_SOURCE_DIR}/cmake/StagePublicHeaders.cmake)

# A sanitized framework needs its sanitizer's run-time in every program linked with it.
set(sanitizerLinkOptions)
if(ZUBBOS_SANITIZE)
  set(sanitizerLinkOptions -fsanitize=address,undefined)
elseif(ZUBBOS_LEAK_CHECK)
  set(sanitizerLinkOptions -fsanitize=leak)
endif()

set(layerTargets)
foreach(layer ${ZUBBOS_LAYERS})
  list(APPEND layerTargets zubbos_${layer})
endforeach()

if(BUILD_SHARED_LIBS)
  # One shared library of the five layers, libzubbos-framework.so, exporting only what the
  # public headers declare (a linker version script made from them, cmake/ExportMap.cmake).
  # The tree's own programs and tests keep linking the static layers, which show them
  # everything. The lower layers' targets become names for the one library
  # (ZubbosConfig.cmake).
  set_target_properties(${layerTargets} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  set(exportMap ${CMAKE_BINARY_DIR}/cmake-package/zubbos-framework.map)
  add_custom_command(
    OUTPUT ${exportMap}
    COMMAND ${CMAKE_COMMAND} -DHEADERS=${ZUBBOS_STAGED_HEADERS}/zubbos -DOUT=${exportMap}
            -P ${CMAKE_SOURCE_DIR}/cmake/ExportMap.cmake
    DEPENDS ${ZUBBOS_STAGED_HEADERS}/public-headers.txt ${CMAKE_SOURCE_DIR}/cmake/ExportMap.cmake
    COMMENT "Listing the framework's public symbols"
    VERBATIM)
  add_custom_target(zubbos_export_map DEPENDS ${exportMap})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/cmake-package/SharedLibrary.cpp
       CONTENT "// The shared framework library is made of the static layers alone.\n")
  add_library(zubbos_shared SHARED ${CMAKE_BINARY_DIR}/cmake-package/SharedLibrary.cpp)
  add_dependencies(zubbos_shared zubbos_export_map)
  list(JOIN layerTargets "," layerList)
  target_link_libraries(zubbos_shared PRIVATE zubbos_framework)
  # Every object of every layer, not only those something in the library calls.
  set_target_properties(zubbos_shared PROPERTIES LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${layerList}")
  target_link_options(zubbos_shared PRIVATE "LINKER:--version-script=${exportMap}" "LINKER:--no-undefined")
  target_include_directories(zubbos_shared INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(zubbos_shared PROPERTIES
    OUTPUT_NAME zubbos-framework EXPORT_NAME framework LINK_DEPENDS ${exportMap}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS zubbos_shared EXPORT ZubbosTargets
          LIBRARY DESTINATION ${ZUBBOS_INSTALL_LIBDIR} COMPONENT dev NAMELINK_COMPONENT dev
                  EXCLUDE_FROM_ALL)
  set(ZUBBOS_PC_LIBS "-lzubbos-framework")
  set(ZUBBOS_PC_REQUIRES Requires.private)
else()
  foreach(layer ${ZUBBOS_LAYERS})
    set_target_properties(zubbos_${layer} PROPERTIES EXPORT_NAME ${layer})
    target_include_directories(zubbos_${layer} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  endforeach()
  if(sanitizerLinkOptions)
    target_link_options(zubbos_platform INTERFACE $<INSTALL_INTERFACE:${sanitizerLinkOptions}>)
  endif()
  install(TARGETS ${layerTargets} EXPORT ZubbosTargets
          ARCHIVE DESTINATION ${ZUBBOS_INSTALL_LIBDIR} COMPONENT dev EXCLUDE_FROM_ALL)
  set(ZUBBOS_PC_LIBS
      "-lzubbos_framework -lzubbos_graphics -lzubbos_audio -lzubbos_files -lzubbos_platform -ldw -ldl -pthread")
  set(ZUBBOS_PC_REQUIRES Requires)
endif()
install(DIRECTORY ${ZUBBOS_STAGED_HEADERS}/zubbos DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT dev EXCLUDE_FROM_ALL)

set(ZUBBOS_CMAKE_DIR ${ZUBBOS_INSTALL_LIBDIR}/cmake/Zubbos)
install(EXPORT ZubbosTargets NAMESPACE Zubbos:: DESTINATION ${ZUBBOS_CMAKE_DIR} COMPONENT dev
        EXCLUDE_FROM_ALL)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ZubbosConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/cmake-package/ZubbosConfig.cmake
                              INSTALL_DESTINATION ${ZUBBOS_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake-package/ZubbosConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake-package/ZubbosConfig.cmake
              ${CMAKE_BINARY_DIR}/cmake-package/ZubbosConfigVersion.cmake
        DESTINATION ${ZUBBOS_CMAKE_DIR} COMPONENT dev EXCLUDE_FROM_ALL)

# The pkg-config file finds its prefix from its own place, so a moved install still works.
set(pkgconfigDir ${ZUBBOS_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH ZUBBOS_PC_PREFIX_FROM_PCDIR /${pkgconfigDir} /)
string(REGEX REPLACE "/$" "" ZUBBOS_PC_PREFIX_FROM_PCDIR "${ZUBBOS_PC_PREFIX_FROM_PCDIR}")
list(JOIN sanitizerLinkOptions " " ZUBBOS_PC_EXTRA_LIBS)
configure_file(${CMAKE_SOURCE_DIR}/cmake/zubbos-framework.pc.in
               ${CMAKE_BINARY_DIR}/cmake-package/zubbos-framework.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/cmake-package/zubbos-framework.pc DESTINATION ${pkgconfigDir}
        COMPONENT dev EXCLUDE_FROM_ALL)

# Two Debian packages: `cpack -G DEB` makes the game's, of everything installed without a
# component, and `cpack -G DEB -D ZUBBOS_DEV_PACKAGE=ON` makes libzubbos-dev of the dev
# component (cmake/PackageDev.cmake, which cpack reads after the game's settings).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_ZUBBOS_DEV_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};dev;/")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageDev.cmake)
