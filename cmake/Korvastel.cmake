# Helpers shared by every folder's CMakeLists.txt.

# korv_sources(<out-var> <dir>): the .cpp and .h files directly in <dir>.
# Sources are globbed so that adding a file never means editing a list that
# several people touch at once; CONFIGURE_DEPENDS re-runs CMake on new files.
function(korv_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${_src} PARENT_SCOPE)
  # True when the folder has code yet, so a folder of headers alone adds no target.
  if(_src MATCHES "\\.cpp")
    set(${out}_HAS_CODE TRUE PARENT_SCOPE)
  else()
    set(${out}_HAS_CODE FALSE PARENT_SCOPE)
  endif()
endfunction()

# korv_add_tests(<target> LABEL <unit|widget|e2e> [DIR <dir>] [LIBS ...] [WIDGET]
#                [ALSO_UTC])
# One GoogleTest executable from the .cpp files of <dir> (default: tests),
# registered with CTest. Tests run with TZ=JST-9 pinned by the test main;
# ALSO_UTC registers every test a second time under UTC.
function(korv_add_tests target)
  cmake_parse_arguments(T "WIDGET;ALSO_UTC" "LABEL;DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR tests)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.h)
  if(NOT _src MATCHES "\\.cpp")
    return()  # no tests written yet
  endif()
  add_executable(${target} ${_src})
  if(T_WIDGET)
    target_link_libraries(${target} PRIVATE korv_testsupport_widget)
  else()
    target_link_libraries(${target} PRIVATE korv_testsupport_main)
  endif()
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
      KORV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/data")
  gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_ALSO_UTC)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_SUFFIX ".UTC"
        PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORV_TEST_TZ=UTC0")
  endif()
endfunction()
