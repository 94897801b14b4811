/*
 * Packs the caller's database, id and kind into an import request, or one record id into a
 * selection of one, and runs the matching wizard call.
 */
#include "RecordConvert.h"

#include "ConvertEntry.h"
#include "ExportFromWindow.h"
#include "Ostra.h"
#include "SelectTips.h"

void ImportIntoDatabase(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId, int callerKind) {
  tagREADCONVINFO info;
  info.database = &database;
  info.databaseId = databaseId;
  info.host = &host;
  info.callerKind = callerKind;
  // Must stand until ReadConvertFile returns, hence a local declared before the call.
  CModalBracket bracket(host, owner);
  ReadConvertFile(&info);
}

void ExportOneRecord(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId, int callerKind,
                     int32_t recordId) {
  if (recordId == 0) return;
  ExportWindowRecords(host, owner, database, databaseId, CSelectTips{static_cast<uint32_t>(recordId)}, callerKind,
                      false);
}
