# Plays a kept demo with the game on SDL's dummy drivers and compares the state log of the
# playback, byte for byte, with the one written while the demo was recorded. With
# -DFAST=ON the playback runs to its end at full speed (--fast-forward, the M key).
#   cmake -DGAME=... -DDEMO=....dmo -DLOG_ARCHIVE=....log.tar.(gz|xz) -DLOG_NAME=... -DWORK=dir
#         -DDATA_PARENT=dir [-DFAST=ON] -P ReplayDemo.cmake
# GAME is the game, or a list of an emulator (wine for the Windows build) and the game.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${LOG_ARCHIVE} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${LOG_ARCHIVE}")
endif()

set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{XDG_DATA_HOME} ${WORK})
set(ENV{XDG_CONFIG_HOME} ${WORK})
set(ENV{XDG_RUNTIME_DIR} ${WORK})
set(speed)
if(FAST)
  set(speed --fast-forward)
endif()
execute_process(COMMAND ${GAME} -play -demofile=${DEMO} --state-log=${WORK}/played.log ${speed}
                WORKING_DIRECTORY ${DATA_PARENT} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the playback ended with ${code}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${LOG_NAME} ${WORK}/played.log
                RESULT_VARIABLE differs)
if(differs)
  file(STRINGS ${WORK}/${LOG_NAME} recorded)
  file(STRINGS ${WORK}/played.log played)
  list(LENGTH recorded recordedCount)
  list(LENGTH played playedCount)
  message(FATAL_ERROR "the playback's state log differs from the recording's "
                      "(${playedCount} lines played, ${recordedCount} recorded); see ${WORK}")
endif()
file(REMOVE_RECURSE ${WORK})
