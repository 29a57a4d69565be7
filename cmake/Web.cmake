# The browser build's program: zubbos3.js (with a global Module, which the page sets up
# before loading it: platform/web/README.md), zubbos3.wasm, zubbos3.worker.js (threads) and
# zubbos3.data, the files the game reads preloaded into the browser's memory: main.pak (the
# pictures and fonts) and Data/Sfx, at the root, where the game starts.
# scripts/build-web.sh puts them beside the page's files in a site.
if(NOT TARGET zubbos3)
  return()
endif()
# The blitter's portable loops, vectorised for WebAssembly's SIMD, and its kernels: the
# SSE4.1 ones through Emscripten's SSE headers, which turn them into SIMD instructions.
target_compile_options(zubbos_graphics PRIVATE -msimd128)
set_source_files_properties(${CMAKE_SOURCE_DIR}/graphics/blit/KernelsSimd128.cpp
                            TARGET_DIRECTORY zubbos_graphics PROPERTIES COMPILE_OPTIONS -msse4.1)

# How every program of ours is linked for the browser: the game, and the frame's cost
# (bench/FrameCost.cpp), which must pay what the game pays for its drawing to be compared
# with the native build's.
function(zubbos_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -O2
    # The game's loop blocks (it sleeps between updates and waits in its dialogs) as on the
    # desktop; ASYNCIFY lets each such wait give the browser its turn.
    -sASYNCIFY
    -sALLOW_MEMORY_GROWTH=1
    # With threads a grown memory makes JavaScript's views of it slower; the program's own
    # JavaScript (SDL's, the file system's) touches it little, and its work runs in the wasm.
    -Wno-pthreads-mem-growth
    -sENVIRONMENT=web,worker
    # The page learns that main has ended (and with which status) only from a runtime that
    # exits.
    -sEXIT_RUNTIME=1)
endfunction()
zubbos_web_program(zubbos3)
if(TARGET zubbos-frame-cost)
  zubbos_web_program(zubbos-frame-cost)
endif()

# Lists whose entries start with '$' do not survive a link line through the shell: emcc
# reads them from a file. SDL's audio resumes the browser's audio context through
# autoResumeAudioContext, which nothing else pulls in.
set(web_library_funcs ${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(web_data_files ${CMAKE_SOURCE_DIR}/main.pak ${ZUBBOS_DATA_DIR}/Sfx)
target_link_options(zubbos3 PRIVATE
  # The loading thread, the cursor thread and SDL's: started at once from a ready pool, as
  # a browser starts a worker only when the main thread yields.
  -sPTHREAD_POOL_SIZE=4
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_zubbos_web_crashed']"
  -lidbfs.js
  # Each as one argument: CMake drops a repeated option from a target's link options, and
  # with it the second "--preload-file", leaving its path a stray input file.
  --preload-file=${CMAKE_SOURCE_DIR}/main.pak@/main.pak
  --preload-file=${ZUBBOS_DATA_DIR}/Sfx@/Data/Sfx)
set_property(TARGET zubbos3 APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/main.pak
                                                          ${ZUBBOS_DATA_DIR}/.generated)
