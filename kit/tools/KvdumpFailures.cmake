# Runs kvdump where it must fail and checks that each failure ends with a
# non-zero exit and a message in words: a malformed or empty data folder, a
# name without a Shift-JIS form, an unknown database or folder, and a
# database file that is damaged, missing or not one of the suite's.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/home)
# Whatever goes wrong, the user's own folders are this sandbox.
set(ENV{HOME} ${DIR}/home)
set(ENV{XDG_DATA_HOME} ${DIR}/home/share)
set(ENV{XDG_CONFIG_HOME} ${DIR}/home/config)
unset(ENV{KORVASTEL_DATA_DIR})
unset(ENV{KORVASTEL_REGISTRY})
set(data ${DIR}/data)

# expect_failure(<what> <stderr regex> <kvdump args>...)
function(expect_failure what pattern)
  execute_process(COMMAND ${KVDUMP} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: kvdump answered 0\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: the message does not say \"${pattern}\" (exit ${rc})\n${err}")
  endif()
endfunction()

function(expect_success what)
  execute_process(COMMAND ${KVDUMP} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: kvdump answered ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# An empty argument does not survive a function's argument list: these run here.
execute_process(COMMAND ${KVDUMP} --data "" databases RESULT_VARIABLE rc1 ERROR_VARIABLE err1)
execute_process(COMMAND ${KVDUMP} --data "" create x RESULT_VARIABLE rc2 ERROR_VARIABLE err2)
foreach(i 1 2)
  if(rc${i} EQUAL 0 OR NOT err${i} MATCHES "an empty one is refused")
    message(FATAL_ERROR "empty data folder: exit ${rc${i}}\n${err${i}}")
  endif()
endforeach()
if(EXISTS ${DIR}/home/share OR EXISTS ${DIR}/home/.local)
  message(FATAL_ERROR "an empty --data wrote into the user's data folder")
endif()

# 😀 has no Shift-JIS form; nothing may be created under a "?" name.
string(ASCII 240 159 152 128 emoji)
expect_failure("name without Shift-JIS" "Shift-JIS cannot hold.*nothing was created" --data ${data} create "a${emoji}")
expect_success("listing" --data ${data} databases)
if(out MATCHES "database")
  message(FATAL_ERROR "a refused name left a database:\n${out}")
endif()

expect_success("create" --data ${data} create smoke)
expect_failure("unknown database" "no database 99" --data ${data} dump 99)
expect_failure("unknown folder" "folder 0x7777 of database 1 cannot be read: no such folder" --data ${data} dump 1 0x7777)

file(GLOB db_file ${data}/ulda/*.udb)
file(GLOB catalogue ${data}/ulda/catalogue.db)
if(NOT db_file OR NOT catalogue)
  message(FATAL_ERROR "the data folder's layout is not what this test knows: ${data}/ulda")
endif()

file(WRITE ${db_file} "this is not a database, only words standing where one was")
expect_failure("damaged file" "database 1 cannot be listed: .*damaged" --data ${data} dump 1)
expect_failure("damaged file listed" "database 1 cannot be listed" --data ${data} databases)

file(REMOVE ${db_file})
expect_failure("missing file" "database 1 cannot be listed: .*missing" --data ${data} dump 1)

file(COPY_FILE ${catalogue} ${db_file})
expect_failure("foreign file" "database 1 cannot be listed: .*not a database of the suite" --data ${data} dump 1)

file(REMOVE_RECURSE ${DIR})
