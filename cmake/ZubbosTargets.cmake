# Helpers shared by every layer's CMakeLists.txt.

# zubbos_library(NAME SOURCES ... LIBS ...): one static library per layer.
function(zubbos_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# zubbos_test_settings(TARGET LIBS ...): what a test program and the helpers compiled for
# it share: the libraries, where the tests find their data and, on Windows, the POSIX names
# the tests use. One place, so that a helper compiled once sees what the tests see.
function(zubbos_test_settings target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zubbos_platform GTest::gtest GTest::gtest_main
                                          GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    ZUBBOS_TESTDATA_DIR="${ZUBBOS_TESTDATA_DIR}"
    ZUBBOS_DATA_DIR="${ZUBBOS_DATA_DIR}"
    ZUBBOS_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZUBBOS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(WIN32)
    # setenv/unsetenv, and M_PI from <cmath>, as the tests use them on POSIX.
    target_compile_options(${target} PRIVATE
      -include ${CMAKE_SOURCE_DIR}/tests/support/PosixEnvironment.h)
    target_compile_definitions(${target} PRIVATE _USE_MATH_DEFINES)
  endif()
endfunction()

# zubbos_test(NAME SOURCES ... LIBS ... [TIMEOUT s]): a GoogleTest program whose cases
# CTest runs one by one with a time limit. Tests find the shared corpora through
# ZUBBOS_TESTDATA_DIR and the game data through ZUBBOS_DATA_DIR. A test that drives the
# pointer with xdotool takes the shared display's pointer for itself: two of them at once
# on one X server would click into each other's windows.
function(zubbos_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  list(GET ARG_SOURCES 0 testSource)
  file(READ ${testSource} testText)
  string(FIND "${testText}" "xdotool" xdotoolAt)
  set(pointerLock "")
  if(NOT xdotoolAt EQUAL -1)
    set(pointerLock RESOURCE_LOCK x_pointer)
  endif()
  # Every program's video session ends after its last test (tests/support); the file is
  # compiled once for all of them.
  if(NOT TARGET zubbos_video_session_of_tests)
    add_library(zubbos_video_session_of_tests OBJECT
                ${CMAKE_SOURCE_DIR}/tests/support/VideoSessionOfTests.cpp)
    zubbos_test_settings(zubbos_video_session_of_tests)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  zubbos_test_settings(${name} LIBS ${ARG_LIBS} zubbos_video_session_of_tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT SDL_AUDIODRIVER=dummy
               ${pointerLock})
endfunction()

# zubbos_subdirectories(): add every direct subdirectory that has a CMakeLists.txt.
function(zubbos_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zubbos_fuzz_target(NAME SOURCE file LIBS ...): a reader's fuzz entry point
# (LLVMFuzzerTestOneInput). Every build replays its kept corpus,
# tests/fuzz/corpus/<NAME>/, as a regression test; with -DZUBBOS_FUZZ=ON and clang
# it also builds the libFuzzer program <NAME>_fuzzer for finding new inputs. The replay
# driver, zubbos_fuzz_replay_main, is compiled once in tests/fuzz/CMakeLists.txt.
function(zubbos_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCE})
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS} zubbos_fuzz_replay_main)
  add_test(NAME ${name}_corpus
           COMMAND ${name}_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set_tests_properties(${name}_corpus PROPERTIES TIMEOUT 300)
  if(ZUBBOS_FUZZ)
    add_executable(${name}_fuzzer ${ARG_SOURCE})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# zubbos_layer(NAME LIBS ...): the static library of one source layer, made of every .cpp
# in its folder tree (several people add files to one layer at once). A layer with no
# sources yet is an interface library so that its users still configure.
function(zubbos_layer name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  if(sources)
    zubbos_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# zubbos_layer_tests(LIBS ... [TIMEOUT s]): one test program per *Test.cpp in this folder
# tree, named after the file, linked with the given libraries; extra *.cpp files without
# the Test suffix in the same tree are shared test helpers linked into every program.
function(zubbos_layer_tests)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE fuzz CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fuzz.cpp)
  # Tests of one system's side of the platform layer live in a win/ folder (Windows) or
  # beside the others (POSIX, listed in ZUBBOS_POSIX_ONLY_TESTS).
  if(WIN32)
    foreach(posixOnly ${ZUBBOS_POSIX_ONLY_TESTS})
      list(FILTER tests EXCLUDE REGEX "/${posixOnly}\\.cpp$")
      list(FILTER all EXCLUDE REGEX "/${posixOnly}\\.cpp$")
    endforeach()
  else()
    list(FILTER tests EXCLUDE REGEX "/win/")
    list(FILTER all EXCLUDE REGEX "/win/")
  endif()
  set(helpers ${all})
  if(tests)
    list(REMOVE_ITEM helpers ${tests})
  endif()
  if(fuzz)
    list(REMOVE_ITEM helpers ${fuzz})
  endif()
  # The helpers are compiled once for the whole tree, with the tests' own settings, and
  # their objects linked into every program (all of them, as if each listed the sources).
  set(helperLib "")
  if(helpers AND tests)
    file(RELATIVE_PATH tree ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "zubbos_helpers_${tree}" helperLib)
    add_library(${helperLib} OBJECT ${helpers})
    zubbos_test_settings(${helperLib} LIBS ${ARG_LIBS})
  endif()
  foreach(test ${tests})
    get_filename_component(testName ${test} NAME_WE)
    zubbos_test(${testName} SOURCES ${test} LIBS ${ARG_LIBS} ${helperLib} TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()

# zubbos_sanitizer_defaults(): in sanitized builds, gives every program of the tree the
# leak suppressions for system libraries (cmake/SanitizerDefaults.cpp), whoever made it.
# The file is compiled once; its objects go in as sources, which works whatever form of
# target_link_libraries the program's own CMakeLists.txt used.
function(zubbos_sanitizer_defaults dir)
  if(NOT TARGET zubbos_sanitizer_defaults)
    add_library(zubbos_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:zubbos_sanitizer_defaults>)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    zubbos_sanitizer_defaults(${child})
  endforeach()
endfunction()
