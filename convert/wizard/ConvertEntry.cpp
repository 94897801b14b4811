#include "ConvertEntry.h"

#include "ExportDialog.h"

int WriteConvertFile(tagWRITECONVINFO* info) {
  if (!info) return 0;
  CExportDialog sheet;
  sheet.DoModal(info->database, info->databaseId, info->selection, info->callerKind, info->scope, info->secretMode);
  return 0;
}
