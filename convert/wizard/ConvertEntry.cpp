/*
 * Hands the fields of the caller's record to a modal export or import dialog that lives for the
 * call; a null record opens none.
 */
#include "ConvertEntry.h"

#include "ExportDialog.h"
#include "ImportDialog.h"

int WriteConvertFile(tagWRITECONVINFO* info) {
  if (!info) return 0;
  CExportDialog sheet;
  sheet.DoModal(info->database, info->databaseId, info->selection, info->callerKind, info->scope, info->secretMode);
  return 0;
}

int ReadConvertFile(tagREADCONVINFO* info) {
  if (!info) return 0;
  CImportDialog sheet;
  sheet.DoModal(info->database, info->databaseId, info->host, info->callerKind);
  return 0;
}
