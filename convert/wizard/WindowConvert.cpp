/*
 * Fills the wizards' request structures from a window's values and runs each wizard while a modal
 * bracket stands. The single-record export goes through the general one as a selection of one.
 */
#include "WindowConvert.h"

#include "ConvertEntry.h"
#include "Ostra.h"

void ImportFromWindow(COstra& host, CULDAObj& database, int32_t databaseId, QWidget* owner, int callerKind) {
  tagREADCONVINFO info;
  info.database = &database;
  info.databaseId = databaseId;
  info.host = &host;
  info.callerKind = callerKind;
  CModalBracket bracket(host, owner);
  ReadConvertFile(&info);
}

void ExportFromWindow(COstra& host, CULDAObj& database, int32_t databaseId, QWidget* owner, const CSelectTips* ids,
                      int callerKind, int scope) {
  if (ids && ids->IsEmpty()) return;  // a window with nothing to export opens nothing
  // The wizard copies the selection at once and never writes to it.
  CSelectTips selection = ids ? *ids : CSelectTips{};
  tagWRITECONVINFO info;
  info.database = &database;
  info.databaseId = databaseId;
  // Null stays null here, since it means no selection; an empty one has already returned. The
  // pointer leads to the local copy, which lives until WriteConvertFile is back.
  info.selection = ids ? &selection : nullptr;
  info.callerKind = callerKind;
  info.scope = scope;
  info.secretMode = host.GetSecretMode(databaseId);
  CModalBracket bracket(host, owner);
  WriteConvertFile(&info);
}

void ExportRecordFromWindow(COstra& host, CULDAObj& database, int32_t databaseId, QWidget* owner, int32_t recordId,
                            int callerKind) {
  if (recordId == 0) return;
  const CSelectTips one{static_cast<uint32_t>(recordId)};
  // The last argument is the scope: one record counts as the user's selection.
  ExportFromWindow(host, database, databaseId, owner, &one, callerKind, 1);
}
