# Run as a test: cmake -DPROBE=<thread_start_probe> -P ThreadStartCheck.cmake
# Each probe test alone, as CTest runs a test (KORV_TEST_LABELS set), with
# the verdict the thread-start watch must give it: a thread our code starts
# (std::thread, a QThread, a thread of a Qt pool) fails a test without the
# label "threads" and names it; with the label it passes; a thread Qt
# starts for its own work, and no thread, fail nothing. Fails with what
# went wrong.
cmake_minimum_required(VERSION 3.25)
if(NOT PROBE)
  message(FATAL_ERROR "ThreadStartCheck.cmake needs PROBE")
endif()

# test | labels | exit code | whether the watch names the test
set(_cases
    "StartsNone|unit|0|no"
    "StartsAStdThread|unit|1|yes"
    "StartsAQThread|unit|1|yes"
    "StartsAThreadOfQtsPool|unit|1|yes"
    "StartsAQThread|unit,threads|0|no"
    "LeavesQtToFillALargePicture|unit|0|no")

set(_failures "")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _test)
  list(GET _parts 1 _labels)
  list(GET _parts 2 _exit)
  list(GET _parts 3 _named)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env KORV_TEST_LABELS=${_labels} QT_QPA_PLATFORM=offscreen
                          ${PROBE} --gtest_filter=Probe.${_test}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_out MATCHES "Probe[.]${_test} starts a thread of the suite's own")
    set(_said yes)
  else()
    set(_said no)
  endif()
  if(NOT _rc STREQUAL _exit OR NOT _said STREQUAL _named)
    string(APPEND _failures "Probe.${_test} (labels ${_labels}): exit ${_rc}, named ${_said}; "
                            "expected exit ${_exit}, named ${_named}\n${_out}\n")
  endif()
endforeach()
if(_failures)
  message(FATAL_ERROR "${_failures}")
endif()
