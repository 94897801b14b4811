# Run by CTest: the engine library exports its interface and nothing of its
# inside. Every symbol it defines for others must be the engine class (not
# its Impl), the first-start lock, the data folders and the catalogue file (and the one
# conversion of ROOTDIR into one), or the test seams; instantiations of the
# standard library's templates (which the standard library keeps visible)
# are left aside. Usage: cmake -DLIB=<libuldaengine.so> -P CheckExports.cmake
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only -C ${LIB}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(interface 0)
set(bad "")
foreach(line IN LISTS lines)
  # "<address> <type> <name>"
  if(NOT line MATCHES "^[0-9a-f]+ [A-Za-z] (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name MATCHES "^(std::|__gnu_cxx::|typeinfo for std::|typeinfo name for std::|vtable for std::|void std::|bool std::)"
     OR name MATCHES "^[^(]* std::")
    continue()
  endif()
  if(name MATCHES "^CULDAEngine::Impl")
    string(APPEND bad "  ${name}\n")
  elseif(name MATCHES "^(CULDAEngine::|CEngineFolderLock::|SqlFaults::|EngineSeams::|CSqlConnection::SetBusyTimeout\\(|SuiteDataFolder\\[|EngineFolder\\[|CatalogueFile\\[|RootDirPath\\()")
    math(EXPR interface "${interface} + 1")
  elseif(name MATCHES "^korv_version|^_init$|^_fini$|^__bss_start$|^_edata$|^_end$")
    # the embedded version record and the linker's own
  else()
    string(APPEND bad "  ${name}\n")
  endif()
endforeach()
if(NOT bad STREQUAL "")
  message(FATAL_ERROR "libuldaengine exports what is not its interface:\n${bad}")
endif()
if(interface LESS 80)
  message(FATAL_ERROR "libuldaengine exports only ${interface} interface symbols: the export macro is missing")
endif()
message(STATUS "libuldaengine exports ${interface} interface symbols and nothing of its inside")
