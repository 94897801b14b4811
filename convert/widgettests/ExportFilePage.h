#pragma once
// The export wizard brought to its file page as a person gets there: the
// plain CSV way, then a record kind of the kinds page.
#include <gtest/gtest.h>

#include <QListWidget>

#include "ExportDialog.h"
#include "ExportPages.h"

namespace convertwidgettest {

// The wizard (set up and shown) on the file page of the plain way for the
// kind in row attributeRow; that page, or null (with a failure) when it did
// not get there.
inline CExportFileSelectPage* ToPlainFilePage(CExportDialog& sheet, int attributeRow) {
  sheet.show();
  static_cast<CExportWaySelectPage*>(sheet.page(CExportDialog::kWayPage))->GetList()->setCurrentRow(0);
  sheet.next();
  static_cast<CExportAttribSelectPage*>(sheet.page(CExportDialog::kAttributePage))
      ->GetList()
      ->setCurrentRow(attributeRow);
  sheet.next();
  EXPECT_EQ(sheet.currentId(), CExportDialog::kFilePage);
  if (sheet.currentId() != CExportDialog::kFilePage) return nullptr;
  return static_cast<CExportFileSelectPage*>(sheet.page(CExportDialog::kFilePage));
}

}  // namespace convertwidgettest
