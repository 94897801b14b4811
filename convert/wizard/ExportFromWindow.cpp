#include "ExportFromWindow.h"

#include "ConvertEntry.h"
#include "Ostra.h"
#include "SelectTips.h"

void ExportWindowRecords(COstra& host, QWidget* owner, CULDAObj& database, int32_t databaseId,
                         const CSelectTips& ids, int callerKind, bool all) {
  if (ids.IsEmpty()) return;
  // The wizard copies the ids at once; the copy here only meets its pointer.
  CSelectTips selection = ids;
  tagWRITECONVINFO info;
  info.database = &database;
  info.databaseId = databaseId;
  info.selection = &selection;
  info.callerKind = callerKind;
  info.scope = all ? 2 : 1;
  info.secretMode = host.GetSecretMode(databaseId);
  CModalBracket bracket(host, owner);
  WriteConvertFile(&info);
}
