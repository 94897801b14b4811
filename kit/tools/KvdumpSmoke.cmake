# Runs kvdump against a fresh data folder: create a database, dump it, and
# look for one decoded value of each kind of seeded record.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${KVDUMP} --data ${DIR} create smoke RESULT_VARIABLE rc OUTPUT_VARIABLE created)
if(NOT rc EQUAL 0 OR NOT created MATCHES "database 1 created")
  message(FATAL_ERROR "create failed (${rc}): ${created}")
endif()
execute_process(COMMAND ${KVDUMP} --data ${DIR} dump 1 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dump failed (${rc}): ${out}")
endif()
foreach(expected
    "folder 0x3008 \\(anniversaries\\): 317 records"
    "MEMO text +内容 +\"元日\""
    "ANN1 coded-date +記念日 +yearly 02-23"
    "ANN2 coded-date +曜日 +month 01, week 02, weekday 02"
    "HOL1 coded-date +年月日 +on 2026-03-20"
    "@FID bytes +- +\\[0x3012\\] of 40"
    "@TBL bytes +- +\\[0, 1, 2, 3, 4, 5\\] of 100"
    "PFDT pref-data +データ +1=\"仕事\", 2=\"友人\", 3=\"親類\" \\(100 entries\\)"
    "0=\"ﾌﾘｰ1\""
    "TAFL kind +tip種別フラッグ +0x800 board"
    "LIDS links +リンクデータ +0 \\[\\]")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing: ${expected}\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
