# The browser build's programs: each PROGRAM.js (with a global Module, which the page sets
# up before loading it: platform/web/README.md), PROGRAM.wasm, PROGRAM.worker.js (threads)
# and PROGRAM.data, the files the program reads preloaded into the browser's memory. The
# game preloads main.pak (the pictures and fonts) and Data/Sfx, at the root, where it
# starts. scripts/build-web.sh puts them beside the page's files in a site.
# The blitter's portable loops, vectorised for WebAssembly's SIMD, and its kernels: the
# SSE4.1 ones through Emscripten's SSE headers, which turn them into SIMD instructions.
target_compile_options(zubbos_graphics PRIVATE -msimd128)
set_source_files_properties(${CMAKE_SOURCE_DIR}/graphics/blit/KernelsSimd128.cpp
                            TARGET_DIRECTORY zubbos_graphics PROPERTIES COMPILE_OPTIONS -msse4.1)

# The game's loop blocks (it sleeps between updates and waits in its dialogs and message
# boxes) as on the desktop; ASYNCIFY lets each such wait give the browser its turn. It must
# instrument every function that may be on the stack during a wait, and it assumes that any
# call through a pointer (a virtual function, a callback) may lead to one: that put 3,364
# functions of the game under it, most of them only because they allocate memory (the
# allocator's lock may serve other threads' queued calls, through pointers) or call
# through a library's own tables. Only the framework's loop, dialogs and boxes wait, on
# the main thread; nothing below the framework, and no library, calls back into them. So
# these are left alone, and with them everything that reaches a wait only through them.
# (The lists name only what each program links: a name that matches nothing is warned of.)
set(web_never_waits
  # The runtime: queued calls from other threads (they run JavaScript, never our waits),
  # a thread's exit, and the allocator's out-of-memory handler.
  _do_call emscripten_current_thread_process_queued_calls
  emscripten_main_thread_process_queued_calls _emscripten_thread_exit "operator new*"
  # SDL's allocator and error text, which every SDL call may reach.
  SDL_malloc SDL_calloc SDL_realloc SDL_free SDL_SetError SDL_Error
  # Our images and drawing.
  "Quilo::MemoryImage::*" "Quilo::DDImage::*" "Quilo::Graphics::*" "Quilo::Image::*"
  "Quilo::Font::*")
set(web_game_never_waits
  # The decoders and the font rasteriser, which call through their own tables.
  "FT_*" "ft_*" "tt_*" "TT_*" "cff_*" "cf2_*" "t1_*" "T1_*" "t42_*" "T42_*" "af_*" "ps_*"
  "psh_*" "pfr_*" "cid_*" "sfnt_*" "raccess_*" "gray_*" "png_*" "jpeg_*" "jinit_*"
  "INT123_*" "mpg123_*" "OpenMPT::*" "openmpt::*" "openmpt_*" "mpt::*"
  "non-virtual thunk to openmpt::*" "bool OpenMPT::*" "void OpenMPT::*" "bool mpt::*"
  "vorbis_*" "_vorbis_*" "ov_*" "ogg_*" "inflate*" "deflate*"
  # The rest of our layers below the framework: fonts, sound, the pak.
  "Quilo::FontData::*" "Quilo::ImageFont::*" "Quilo::DescParser::*" "Quilo::AudioMixer::*"
  "Quilo::DSoundManager::*" "Quilo::DSoundInstance::*" "Quilo::BassMusicInterface::*"
  "Quilo::MusicLibrary::*" "Quilo::PakInterface::*")

# Lists whose entries start with '$' do not survive a link line through the shell: emcc
# reads them from a file. SDL's audio resumes the browser's audio context through
# autoResumeAudioContext, which nothing else pulls in.
set(web_library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The faces the framework's own text is drawn in (SysFont: button labels, dialogs, text
# fields, the playback's notes): a page can read no system font, so each program in our
# page brings the two that fontconfig gives the framework's faces on a Debian desktop,
# and platform/web/FontFiles.cpp answers every face with them (bold with the bold one).
# fonts-dejavu-core; its licence goes beside the page (scripts/build-web.sh).
set(web_fonts)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  string(MAKE_C_IDENTIFIER "ZUBBOS_WEB_FONT_${face}" variable)
  find_file(${variable} ${face} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  list(APPEND web_fonts ${${variable}}@/fonts/${face})
endforeach()

# How every program of ours is linked for the browser: the game, the examples, and the
# frame's cost (bench/FrameCost.cpp), which must pay what the game pays for its drawing to
# be compared with the native build's.
#   PAGE         the program runs in our page (platform/web/README.md): its storage, its
#                crash call, its threads' pool, what it reads from the program, and the
#                faces above, preloaded at /fonts/
#   NEVER_WAITS  the functions ASYNCIFY leaves alone (above)
#   DATA         files preloaded, each HOST_PATH@PATH_IN_THE_BROWSER; a change to one (or
#                to a DEPENDS file) links the program again
function(zubbos_web_program target)
  cmake_parse_arguments(PARSE_ARGV 1 web "PAGE" "" "NEVER_WAITS;DATA;DEPENDS")
  if(web_PAGE)
    list(APPEND web_DATA ${web_fonts})
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # One name a line: emcc reads such a file without any quoting.
  list(JOIN web_NEVER_WAITS "\n" lines)
  set(removeList ${CMAKE_CURRENT_BINARY_DIR}/${target}-asyncify-remove.txt)
  file(WRITE ${removeList} "${lines}\n")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${removeList})
  set(preloads)
  foreach(entry ${web_DATA})
    # Each as one argument: CMake drops a repeated option from a target's link options,
    # and with it the second "--preload-file", leaving its path a stray input file.
    list(APPEND preloads --preload-file=${entry})
    string(REGEX REPLACE "@.*" "" host_path ${entry})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${host_path})
  endforeach()
  foreach(dependency ${web_DEPENDS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${dependency})
  endforeach()
  target_link_options(${target} PRIVATE
    -O2
    -sASYNCIFY
    -sASYNCIFY_REMOVE=@${removeList}
    -sALLOW_MEMORY_GROWTH=1
    # With threads a grown memory makes JavaScript's views of it slower; the program's
    # own JavaScript (SDL's, the file system's) touches it little, and its work runs in
    # the wasm.
    -Wno-pthreads-mem-growth
    -sENVIRONMENT=web,worker
    # The page learns that main has ended (and with which status) only from a runtime
    # that exits.
    -sEXIT_RUNTIME=1
    ${preloads})
  if(web_PAGE)
    target_link_options(${target} PRIVATE
      # The loading thread, the cursor thread and SDL's: started at once from a ready
      # pool, as a browser starts a worker only when the main thread yields.
      -sPTHREAD_POOL_SIZE=4
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}
      "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']"
      "-sEXPORTED_FUNCTIONS=['_main','_zubbos_web_crashed','_zubbos_web_page_closing']"
      -lidbfs.js)
  endif()
endfunction()

if(TARGET zubbos3)
  zubbos_web_program(zubbos3 PAGE NEVER_WAITS ${web_never_waits} ${web_game_never_waits}
                     DATA ${CMAKE_SOURCE_DIR}/main.pak@/main.pak ${ZUBBOS_DATA_DIR}/Sfx@/Data/Sfx
                     DEPENDS ${ZUBBOS_DATA_DIR}/.generated)
endif()
if(TARGET zubbos-frame-cost)
  zubbos_web_program(zubbos-frame-cost NEVER_WAITS ${web_never_waits})
endif()

include(${CMAKE_SOURCE_DIR}/cmake/WebExamples.cmake)
