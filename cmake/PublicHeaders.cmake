# Stages the framework's public headers for installing and for the API reference: the
# headers a game includes directly (ENTRIES, by file name, found wherever they live in the
# layers) and every header they include in turn, copied to OUT/zubbos/<layer>/... with
# their includes of one another spelled "zubbos/<layer>/...", so that a game needs only
# PREFIX/include on its include path and its own folders can never shadow ours.
# Internal headers (*_internal.h) are never public: a public header that includes one is
# an error. Run as a build step:
#   cmake -DSOURCE=dir -DOUT=dir -DLAYERS=a,b -DENTRIES=X.h,Y.h -P PublicHeaders.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" LAYERS "${LAYERS}")
string(REPLACE "," ";" ENTRIES "${ENTRIES}")
set(layerAlternatives ${LAYERS})
list(JOIN layerAlternatives "|" layerAlternatives)

set(pending)
foreach(entry ${ENTRIES})
  set(matches)
  foreach(layer ${LAYERS})
    file(GLOB_RECURSE found RELATIVE ${SOURCE} ${SOURCE}/${layer}/*/${entry} ${SOURCE}/${layer}/${entry})
    list(APPEND matches ${found})
  endforeach()
  list(REMOVE_DUPLICATES matches)
  list(LENGTH matches count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "public header ${entry}: found ${count} times (${matches})")
  endif()
  list(APPEND pending ${matches})
endforeach()

# The closure of the entries under the tree's own includes.
set(public)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST public)
    continue()
  endif()
  if(header MATCHES "_internal\\.h$")
    message(FATAL_ERROR "${header} is internal but a public header includes it")
  endif()
  list(APPEND public ${header})
  file(STRINGS ${SOURCE}/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT EXISTS ${SOURCE}/${included})
      message(FATAL_ERROR "${header} includes ${included}, which is not in the tree")
    endif()
    if(NOT included MATCHES "^(${layerAlternatives})/")
      message(FATAL_ERROR "${header} includes ${included}, which is not part of the framework")
    endif()
    list(APPEND pending ${included})
  endforeach()
endwhile()

# A fresh tree each time, so a header that stopped being public is not left behind.
file(REMOVE_RECURSE ${OUT}/zubbos)
list(SORT public)
foreach(header ${public})
  file(READ ${SOURCE}/${header} text)
  string(REGEX REPLACE "#include \"(${layerAlternatives})/" "#include \"zubbos/\\1/" text "${text}")
  file(WRITE ${OUT}/zubbos/${header} "${text}")
endforeach()
list(JOIN public "\n" listing)
file(WRITE ${OUT}/public-headers.txt "${listing}\n")
