# Run as a test: cmake -DKORVASTEL=<cmake/Korvastel.cmake> -DDIR=<work folder>
#   -DGENERATOR=<generator> -DCTEST=<ctest> -P ThreadLabelsCheck.cmake
# The threads.txt labelling (korv_thread_tests_file) on a small project of
# two listed tests, for each kind of file: one that names no test (comments
# only, or nothing at all) must leave every CTest run of the build working
# and label nothing; one that names a pattern labels what it matches and
# nothing else. Fails with what went wrong.
cmake_minimum_required(VERSION 3.25)
if(NOT KORVASTEL OR NOT DIR OR NOT GENERATOR OR NOT CTEST)
  message(FATAL_ERROR "ThreadLabelsCheck.cmake needs KORVASTEL, DIR, GENERATOR and CTEST")
endif()

set(_project [=[
cmake_minimum_required(VERSION 3.25)
project(threadlabels NONE)
enable_testing()
include(@KORVASTEL@)
# Two tests as a test program's discovery gives them to CTest: added, and
# listed, by a script CTest runs first.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/listing.cmake
     "add_test(Worker.StartsOne ${CMAKE_COMMAND} -E true)\n"
     "add_test(Plain.StartsNone ${CMAKE_COMMAND} -E true)\n"
     "set(demo_TESTS Worker.StartsOne Plain.StartsNone)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/listing.cmake)
korv_thread_tests_file(demo unit ${CMAKE_CURRENT_SOURCE_DIR}/threads.txt "demo_TESTS|KORV_TEST_LABELS=unit,threads")
]=])
string(CONFIGURE "${_project}" _project @ONLY)

# case name | threads.txt | the tests labelled "threads"
set(_cases
    "comments only|# no test here starts a thread\n\n|"
    "empty||"
    "one pattern|# the worker\nWorker.*\n|Worker.StartsOne")

foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _threads)
  list(GET _parts 2 _expected)
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  set(_src ${DIR}/${_id})
  set(_bin ${DIR}/${_id}-build)
  file(REMOVE_RECURSE ${_src} ${_bin})
  file(WRITE ${_src}/CMakeLists.txt "${_project}")
  file(WRITE ${_src}/threads.txt "${_threads}")

  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_src} -B ${_bin} -G ${GENERATOR}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_name}: the project does not configure:\n${_out}")
  endif()
  execute_process(COMMAND ${CTEST} --output-on-failure WORKING_DIRECTORY ${_bin}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0 OR NOT _out MATCHES "100% tests passed, 0 tests failed out of 2")
    message(FATAL_ERROR "${_name}: ctest does not run both tests:\n${_out}")
  endif()
  execute_process(COMMAND ${CTEST} -N -L threads WORKING_DIRECTORY ${_bin}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(REGEX MATCHALL "Test +#[0-9]+: [A-Za-z.]+" _listed "${_out}")
  list(TRANSFORM _listed REPLACE "Test +#[0-9]+: " "")
  if(NOT _rc EQUAL 0 OR NOT "${_listed}" STREQUAL "${_expected}")
    message(FATAL_ERROR "${_name}: labelled \"${_listed}\", expected \"${_expected}\":\n${_out}")
  endif()
endforeach()
