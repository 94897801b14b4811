#include "ExportFromWindow.h"

#include "ConvertEntry.h"
#include "Ostra.h"
#include "SelectTips.h"

namespace {

// selection null: none handed over.
void RunExportWizard(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId, CSelectTips* selection,
                     int callerKind, int scope) {
  tagWRITECONVINFO info;
  info.database = &database;
  info.databaseId = databaseId;
  info.selection = selection;
  info.callerKind = callerKind;
  info.scope = scope;
  info.secretMode = host.GetSecretMode(databaseId);
  CModalBracket bracket(host, owner);
  WriteConvertFile(&info);
}

}  // namespace

void ExportWindowRecords(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId,
                         const CSelectTips& ids, int callerKind, bool all) {
  if (ids.IsEmpty()) return;
  // The wizard copies the ids at once; the copy here only meets its pointer.
  CSelectTips selection = ids;
  RunExportWizard(host, owner, database, databaseId, &selection, callerKind, all ? 2 : 1);
}

void ExportWindowWhole(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId, int callerKind) {
  RunExportWizard(host, owner, database, databaseId, nullptr, callerKind, 2);
}
