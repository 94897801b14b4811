# Run as a test: cmake -DREADELF=<readelf> -DLIB=<shared library>
#   -DFORBIDDEN=<name,name...> -P CheckNeeded.cmake
# Fails when the library's dynamic section needs a library whose file name
# starts with one of the forbidden names (libQt6Widgets matches
# libQt6Widgets.so.6), and says which.
string(REPLACE "," ";" FORBIDDEN "${FORBIDDEN}")
execute_process(COMMAND ${READELF} -d ${LIB} RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${LIB}: ${err}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]+\\]" entries "${dynamic}")
if(NOT entries)
  message(FATAL_ERROR "${LIB} lists no NEEDED entries; is it a shared library?\n${dynamic}")
endif()
set(found)
foreach(entry ${entries})
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" needed "${entry}")
  foreach(name ${FORBIDDEN})
    if(needed MATCHES "^${name}\\.")
      list(APPEND found ${needed})
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${LIB} needs ${found}, which it must not")
endif()
