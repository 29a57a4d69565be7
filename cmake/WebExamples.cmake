# The framework's examples in the browser, built as their developers build them: their own
# CMakeLists.txt, whose find_package(Zubbos) finds this build's framework (the layers it
# compiled and the public headers staged as the dev package installs them), each linked
# as a program for a page of its own (scripts/build-web.sh --examples). They are built
# only when asked for (their targets: hello, memory).
include(${CMAKE_SOURCE_DIR}/cmake/StagePublicHeaders.cmake)

set(web_package ${CMAKE_BINARY_DIR}/web-package)
file(WRITE ${web_package}/ZubbosConfig.cmake
     "# The browser build's own framework targets stand in for the installed package's.\n")
file(WRITE ${web_package}/ZubbosConfigVersion.cmake
     "set(PACKAGE_VERSION ${PROJECT_VERSION})\n"
     "set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
     "if(PACKAGE_FIND_VERSION_MAJOR EQUAL ${PROJECT_VERSION_MAJOR}\n"
     "   AND NOT PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
     "  set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
     "endif()\n")
foreach(layer ${ZUBBOS_LAYERS})
  add_library(zubbos_web_package_${layer} INTERFACE)
  target_link_libraries(zubbos_web_package_${layer} INTERFACE zubbos_${layer})
  target_include_directories(zubbos_web_package_${layer} INTERFACE ${ZUBBOS_STAGED_HEADERS})
  add_library(Zubbos::${layer} ALIAS zubbos_web_package_${layer})
endforeach()
set(Zubbos_DIR ${web_package} CACHE PATH "The framework package the examples find" FORCE)

# Each example: its folder, its programs that need the staged headers, and the files its
# page preloads (made by its own build).
add_subdirectory(${CMAKE_SOURCE_DIR}/examples/hello ${CMAKE_BINARY_DIR}/examples/hello
                 EXCLUDE_FROM_ALL)
add_dependencies(hello zubbos_public_headers)
zubbos_web_program(hello PAGE NEVER_WAITS ${web_never_waits})

add_subdirectory(${CMAKE_SOURCE_DIR}/examples/memory ${CMAKE_BINARY_DIR}/examples/memory
                 EXCLUDE_FROM_ALL)
add_dependencies(memory zubbos_public_headers)
add_dependencies(memory-art zubbos_public_headers)
# The data maker runs on the build machine, in node (emscripten's emulator), writing
# main.pak into the real build folder; its wasm inside its .js, as node would fetch a
# separate one by a URL, which a path is not.
target_link_options(memory-art PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -Wno-pthreads-mem-growth -sSINGLE_FILE=1)
zubbos_web_program(memory PAGE NEVER_WAITS ${web_never_waits} DATA ${CMAKE_BINARY_DIR}/examples/memory/main.pak@/main.pak)

# Each example's page: the game's index.html with the example's program, product (the
# application-data folder's name), title and picture size.
set(web_examples "hello|Hello|Hello|320|200" "memory|Memory|Memory|480|400")
file(READ ${CMAKE_SOURCE_DIR}/platform/web/site/index.html game_page)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/platform/web/site/index.html)
foreach(entry ${web_examples})
  string(REPLACE "|" ";" entry ${entry})
  list(GET entry 0 program)
  list(GET entry 1 product)
  list(GET entry 2 example_title)
  list(GET entry 3 picture_width)
  list(GET entry 4 picture_height)
  set(page "${game_page}")
  string(REPLACE "data-program=\"zubbos3\"" "data-program=\"${program}\"" page "${page}")
  string(REGEX REPLACE "data-product=\"[^\"]*\"" "data-product=\"${product}\"" page "${page}")
  string(REGEX REPLACE "<title>[^<]*</title>" "<title>${example_title}</title>" page "${page}")
  string(REGEX REPLACE "<h1>[^<]*</h1>" "<h1>${example_title}</h1>" page "${page}")
  string(REGEX REPLACE "<p class=\"subtitle\">[^<]*</p>"
         "<p class=\"subtitle\">An example of the framework</p>" page "${page}")
  string(REPLACE "width=\"1024\" height=\"768\"" "width=\"${picture_width}\" height=\"${picture_height}\""
         page "${page}")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/examples/${program}/index.html CONTENT "${page}" @ONLY)
endforeach()
