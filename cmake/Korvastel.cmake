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
#                [ALSO_UTC] [ALSO_TZ <zone>...] [THREADS <pattern>...])
# One GoogleTest executable from the .cpp files of <dir> (default: tests),
# registered with CTest. Tests run with TZ=JST-9 pinned by the test main;
# ALSO_UTC registers every test a second time under UTC, ALSO_TZ once more
# under each zone named (a TZ value such as Europe/Berlin; the test names get
# the zone as a suffix, "/" written as "_"). A test whose name begins with
# "Child" is the half that a test runs in a process of its own: CTest does
# not list it. The tests that start threads of the suite's own are named in
# threads.txt beside them (<dir>/threads.txt: one GoogleTest pattern a line,
# Suite.Name with * and ? as wildcards, # for a comment): they get the label
# "threads" too, which `make tsan` runs under ThreadSanitizer. A test run by
# CTest that starts such a thread without the label fails and says so
# (testsupport/ThreadStartWatch.h).
function(korv_add_tests target)
  cmake_parse_arguments(T "WIDGET;ALSO_UTC" "LABEL;DIR" "LIBS;ALSO_TZ" ${ARGN})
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
  # GCC 12 reports std::string copies inlined into test bodies as out of
  # bounds (a known false positive of its -O2 range analysis); only the
  # tests meet it, so only they silence it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  korv_test_code(${target})
  if(T_WIDGET)
    korv_use_pch(${target} QT TEST)
  else()
    korv_use_pch(${target} TEST)
  endif()
  target_compile_definitions(${target} PRIVATE
      KORV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/data")
  # Under the sanitizers, what the system's font library keeps for the
  # process's life is not reported as a leak (cmake/lsan.supp).
  # One variable per test: a list here would be split by the test discovery
  # into separate properties, and all but the first lost. The mains set the
  # offscreen platform themselves, so the first run names its labels
  # (ThreadStartWatch.h) and a zone re-run only its zone.
  gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "-*.Child*"
      TEST_LIST ${target}_TESTS
      PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "KORV_TEST_LABELS=${T_LABEL}")
  set(_runs "${target}_TESTS|KORV_TEST_LABELS=${T_LABEL},threads")
  if(T_ALSO_UTC)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "-*.Child*"
        TEST_SUFFIX ".UTC"
        TEST_LIST ${target}_UTC_TESTS
        PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "KORV_TEST_TZ=UTC0")
    list(APPEND _runs "${target}_UTC_TESTS|KORV_TEST_TZ=UTC0")
  endif()
  foreach(_zone ${T_ALSO_TZ})
    string(REPLACE "/" "_" _suffix "${_zone}")
    string(MAKE_C_IDENTIFIER "${_suffix}" _id)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "-*.Child*"
        TEST_SUFFIX ".${_suffix}"
        TEST_LIST ${target}_${_id}_TESTS
        PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "KORV_TEST_TZ=${_zone}")
    list(APPEND _runs "${target}_${_id}_TESTS|KORV_TEST_TZ=${_zone}")
  endforeach()
  korv_thread_tests_file(${target} ${T_LABEL} ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/threads.txt "${_runs}")
endfunction()

# korv_thread_tests_file(<target> <label> <file> <runs>): labels the tests of
# <target> that the threads.txt <file> names (korv_label_thread_tests). No
# file, or one that names none (comments only, or empty), labels nothing.
function(korv_thread_tests_file target label file runs)
  if(NOT EXISTS ${file})
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} _lines)
  set(_patterns)
  foreach(_line ${_lines})
    string(STRIP "${_line}" _line)
    if(_line AND NOT _line MATCHES "^#")
      list(APPEND _patterns "${_line}")
    endif()
  endforeach()
  korv_label_thread_tests(${target} ${label} "${_patterns}" "${runs}")
endfunction()

# korv_label_thread_tests(<target> <label> <patterns> <runs>): gives the
# tests of <target> that match one of <patterns> the label "threads" besides
# <label>. The test names are known only once CTest has listed them, so a
# script of CTest's own does it after the listing (each run's list, with the
# environment that run's tests get). No patterns: nothing to do, and no
# script (a chain of conditions without its first would stop every CTest run
# of the build).
function(korv_label_thread_tests target label patterns runs)
  if(NOT patterns)
    return()
  endif()
  # One regular expression a pattern: CMake's cannot take a long alternation.
  set(_tests "")
  set(_word "if")
  foreach(_p ${patterns})
    if(NOT _p MATCHES "^[A-Za-z0-9_./*?]+$")
      message(FATAL_ERROR "${target}: \"${_p}\" in threads.txt is not a test name pattern")
    endif()
    string(REPLACE "." "[.]" _r "${_p}")
    string(REPLACE "*" ".*" _r "${_r}")
    string(REPLACE "?" "." _r "${_r}")
    # A zone re-run's name carries its zone after one more dot.
    string(APPEND _tests "  ${_word}(_t MATCHES \"^${_r}([.].*)?$\")\n    set(_threads TRUE)\n")
    set(_word "elseif")
  endforeach()
  string(APPEND _tests "  endif()\n")
  set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_threads.cmake")
  set(_text "# Written by korv_label_thread_tests (cmake/Korvastel.cmake).\n")
  foreach(_run ${runs})
    string(REPLACE "|" ";" _parts "${_run}")
    list(GET _parts 0 _list)
    list(GET _parts 1 _env)
    string(APPEND _text
        "foreach(_t IN LISTS ${_list})\n"
        "  set(_threads FALSE)\n"
        "${_tests}"
        "  if(_threads)\n"
        "    set_tests_properties(\"\${_t}\" PROPERTIES LABELS \"${label};threads\" ENVIRONMENT \"${_env}\")\n"
        "  endif()\n"
        "endforeach()\n")
  endforeach()
  file(WRITE "${_script}" "${_text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_script}")
endfunction()

# korv_test_code(<target>): <target> is test code (a test program, a test
# module, a test helper library): compiled with KORV_TEST_COMPILE_OPTIONS,
# which come after the build type's flags and so win over them.
function(korv_test_code target)
  target_compile_options(${target} PRIVATE ${KORV_TEST_COMPILE_OPTIONS})
endfunction()

# korv_library(<target> <SHARED|STATIC|MODULE> [DIRS <dir>...] [EXCLUDE <file>...]
#              [PUBLIC <lib>...] [PRIVATE <lib>...] [INCLUDES <dir>...]
#              [NO_VERSION] [NO_PCH] [PCH_QT])
# The one recipe of a library: the .cpp and .h files of each DIR (relative to
# the calling folder; default: the folder itself) compiled into <target>, each
# DIR on the public include path, the version record embedded, and the
# precompiled standard-library header (PCH_QT: Qt's core and GUI headers too).
# EXCLUDE leaves out files of those folders by name (a program's main.cpp
# beside the library it links). INCLUDES adds more public include folders
# (headers of a library that is not linked). Answers nothing when the folders
# hold no code yet.
function(korv_library target kind)
  cmake_parse_arguments(L "NO_VERSION;NO_PCH;PCH_QT" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE;INCLUDES" ${ARGN})
  if(NOT L_DIRS)
    set(L_DIRS .)
  endif()
  set(_all)
  set(_incs)
  foreach(_d ${L_DIRS})
    get_filename_component(_abs "${CMAKE_CURRENT_SOURCE_DIR}/${_d}" ABSOLUTE)
    korv_sources(_src ${_abs})
    foreach(_x ${L_EXCLUDE})
      list(FILTER _src EXCLUDE REGEX "/${_x}$")
    endforeach()
    list(APPEND _all ${_src})
    list(APPEND _incs ${_abs})
  endforeach()
  if(NOT _all MATCHES "\\.cpp")
    return()
  endif()
  add_library(${target} ${kind} ${_all})
  target_include_directories(${target} PUBLIC ${_incs} ${L_INCLUDES})
  target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  if(NOT L_NO_VERSION AND COMMAND korv_embed_version)
    korv_embed_version(${target})
  endif()
  if(NOT L_NO_PCH)
    if(L_PCH_QT)
      korv_use_pch(${target} QT)
    else()
      korv_use_pch(${target})
    endif()
  endif()
endfunction()

# korv_program(<target> SOURCES <file>... [LIBS <lib>...] [NO_VERSION] [PCH_QT])
# The recipe of a program: the given sources (relative to the calling folder)
# linked with LIBS, the version record embedded, and the precompiled headers
# as for a library.
function(korv_program target)
  cmake_parse_arguments(P "NO_VERSION;PCH_QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  if(NOT P_NO_VERSION AND COMMAND korv_embed_version)
    korv_embed_version(${target})
  endif()
  if(P_PCH_QT)
    korv_use_pch(${target} QT)
  else()
    korv_use_pch(${target})
  endif()
endfunction()

# korv_use_pch(<target> [QT] [TEST]): gives <target> a precompiled header of
# the standard library's common headers (QT: Qt's core, GUI and widget headers
# too; TEST: GoogleTest's too). Off when KORV_PCH is off.
# A precompiled header of Qt is some 370 MB and takes a core a good while to
# make; made once per target it was a third of a cold build. So each of the
# four kinds is made once, by a holder target of its own, and every target
# reuses it. That is sound because every target compiles with the same
# options (-fPIC wins over -fPIE everywhere: Qt asks for it) and the macros
# that differ between targets (<target>_EXPORTS, the test data folders) are
# not used by the headers precompiled; a header GCC could not use would show
# as an invalid-pch warning in the build.
function(korv_use_pch target)
  if(NOT KORV_PCH)
    return()
  endif()
  cmake_parse_arguments(U "QT;TEST" "" "" ${ARGN})
  set(_holder korv_pch)
  set(_headers ${PROJECT_SOURCE_DIR}/cmake/pch/KorvPchStd.h)
  set(_libs)
  if(U_QT)
    string(APPEND _holder _qt)
    set(_headers ${PROJECT_SOURCE_DIR}/cmake/pch/KorvPchQt.h)
    set(_libs Qt6::Core Qt6::Gui Qt6::Widgets)
  else()
    string(APPEND _holder _std)
  endif()
  if(U_TEST)
    string(APPEND _holder _test)
    list(APPEND _headers <gtest/gtest.h>)
    list(APPEND _libs GTest::gtest)
  endif()
  if(NOT TARGET ${_holder})
    add_library(${_holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/PchAnchor.cpp)
    set_target_properties(${_holder} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${_holder} PRIVATE ${_libs})
    if(U_TEST)
      target_compile_options(${_holder} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
    target_precompile_headers(${_holder} PRIVATE ${_headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_holder})
endfunction()

# korv_check_needed(<target> FORBID <name>...): a test, <target>.NeedsNoForbiddenLibrary,
# that fails when the built shared library <target> needs one of the named
# libraries (its dynamic section's NEEDED entries, read with readelf), e.g. a
# widget-free library that must not pull in libQt6Widgets.
function(korv_check_needed target)
  cmake_parse_arguments(N "" "" "FORBID" ${ARGN})
  if(CMAKE_READELF)
    set(_readelf ${CMAKE_READELF})
  else()
    find_program(_readelf readelf REQUIRED)
  endif()
  list(JOIN N_FORBID "," _forbid)
  add_test(NAME ${target}.NeedsNoForbiddenLibrary
           COMMAND ${CMAKE_COMMAND} -DREADELF=${_readelf} -DLIB=$<TARGET_FILE:${target}>
                   -DFORBIDDEN=${_forbid} -P ${PROJECT_SOURCE_DIR}/cmake/CheckNeeded.cmake)
  set_tests_properties(${target}.NeedsNoForbiddenLibrary PROPERTIES LABELS unit)
endfunction()

# korv_fuzz_target(<name> SOURCES <file>... MAX_LEN <bytes> [TIMEOUT <s>]
#                  [LIBS <lib>...] [SEEDS <dir>] [SEED_WRITER <program>])
# A libFuzzer target over one reader of outside data, built only with
# KORV_FUZZ. Its starting inputs are the files of SEEDS (checked in beside
# the target) or what SEED_WRITER (a program of this build, given the corpus
# folder) writes. MAX_LEN is the largest input the fuzzer makes (libFuzzer's
# -max_len): chosen for what the reader really gets, large enough to pass
# the sizes its form and its reading turn on (README.md, "Fuzzing the
# readers", has each target's and why). TIMEOUT (10 s unless given) is the
# longest one input may take (libFuzzer's -timeout): a reader whose fair
# work grows with its input gets room for its largest input, measured under
# the sanitizers on a loaded machine, and some. Every target is listed in
# fuzz-targets.txt of the build folder, which tools/fuzz.sh (`make fuzz`)
# reads: adding a target never means editing a list that several people
# touch at once.
function(korv_fuzz_target name)
  cmake_parse_arguments(F "" "SEEDS;SEED_WRITER;MAX_LEN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT F_MAX_LEN MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "korv_fuzz_target(${name}): MAX_LEN <bytes> is required")
  endif()
  if(NOT F_TIMEOUT)
    set(F_TIMEOUT 10)
  elseif(NOT F_TIMEOUT MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "korv_fuzz_target(${name}): TIMEOUT <seconds>, a whole number")
  endif()
  if(NOT KORV_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(_seeds "")
  if(F_SEEDS)
    get_filename_component(_seeds "${F_SEEDS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set_property(GLOBAL APPEND PROPERTY KORV_FUZZ_TARGETS "${name}|${_seeds}|${F_SEED_WRITER}|${F_MAX_LEN}|${F_TIMEOUT}")
  if(NOT TARGET korv_fuzzers)
    add_custom_target(korv_fuzzers)
  endif()
  add_dependencies(korv_fuzzers ${name})
  if(F_SEED_WRITER)
    add_dependencies(korv_fuzzers ${F_SEED_WRITER})
  endif()
endfunction()

# korv_fuzz_replay(<tests> FEED <file>... DEFINE <name> DIR <dir>)
# Gives the unit tests <tests> a fuzz target's feed (FEED, beside it in
# fuzz/), so that every test run replays its seeds and mended findings; the
# tests find them under DIR (relative to this folder), named by DEFINE.
# Nothing happens when <tests> is not built.
function(korv_fuzz_replay tests)
  cmake_parse_arguments(R "" "DEFINE;DIR" "FEED" ${ARGN})
  if(NOT TARGET ${tests})
    return()
  endif()
  target_sources(${tests} PRIVATE ${R_FEED})
  target_include_directories(${tests} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
  target_compile_definitions(${tests} PRIVATE ${R_DEFINE}="${CMAKE_CURRENT_SOURCE_DIR}/${R_DIR}")
endfunction()

# korv_write_fuzz_list(): after every folder is added, the list of fuzz
# targets for tools/fuzz.sh, one "name|seed folder|seed writer|max
# length|timeout" a line.
function(korv_write_fuzz_list)
  get_property(_targets GLOBAL PROPERTY KORV_FUZZ_TARGETS)
  string(REPLACE ";" "\n" _lines "${_targets}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${_lines}\n")
endfunction()
