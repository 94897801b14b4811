#include "RecordConvert.h"

#include "ConvertEntry.h"
#include "Ostra.h"
#include "SelectTips.h"

void ImportIntoDatabase(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind, QWidget* focusBack) {
  tagREADCONVINFO info;
  info.database = database;
  info.databaseId = databaseId;
  info.host = &host;
  info.callerKind = callerKind;
  CModalBracket bracket(host, focusBack);
  ReadConvertFile(&info);
}

namespace {

void RunExport(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind, CSelectTips* selection,
               QWidget* focusBack) {
  tagWRITECONVINFO info;
  info.database = database;
  info.databaseId = databaseId;
  info.selection = selection;
  info.callerKind = callerKind;
  info.scope = selection ? 1 : 2;
  info.secretMode = host.GetSecretMode(databaseId);
  CModalBracket bracket(host, focusBack);
  WriteConvertFile(&info);
}

}  // namespace

void ExportOneRecord(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind, int32_t recordId,
                     QWidget* focusBack) {
  if (recordId == 0) return;
  CSelectTips ids{static_cast<uint32_t>(recordId)};
  RunExport(database, databaseId, host, callerKind, &ids, focusBack);
}

void ExportWithoutSelection(CULDAObj* database, int32_t databaseId, COstra& host, int callerKind,
                            QWidget* focusBack) {
  RunExport(database, databaseId, host, callerKind, nullptr, focusBack);
}
