#pragma once
// The import wizard driven as a person drives it, for the wizard's tests:
// a real database, the pages walked with the pointer, the mapping page's
// pairs made with its buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "ImportDialog.h"
#include "ImportPages.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WorkerTestDb.h"

namespace csvtest {

inline std::string ActionLines(int count) {
  std::string text = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"LTDY\",\"ETDY\",\"MEM1\",\"PRTY\",\"tPID\",\"SKIX\"\r\n";
  for (int i = 0; i < count; ++i) text += "\"D\",,,,,,,\"" + Sj("用件") + std::to_string(i) + "\",,,\r\n";
  return text;
}

// A suite file's section of one one-day schedule the reader refuses (its
// start is off the clock), and the line the result page tells it with.
inline const std::string kRefusedScheduleSection =
    "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
    "\"D\",,\"20240305250000\",\"20240305235900\",,,\"off\"\r\n";
inline const QString kRefusedScheduleTold = QStringLiteral(
    "\n次の1件は登録できませんでした。\n"
    "1件目のスケジュールの「開始時刻」は日付として正しくないか、1901年から2099年の範囲の外です。");

class ImportWizardTest : public WorkerDb {
 protected:
  // Way 1, memos, the file, up to the mapping page.
  CImportInputheadSelectPage* ToMapping(CImportDialog& sheet, const std::string& path) {
    sheet.Setup(&m_obj, m_db, nullptr);
    sheet.show();
    sheet.next();  // plain CSV is preselected
    EXPECT_EQ(sheet.currentId(), CImportDialog::kAttributePage);
    static_cast<CImportAttribSelectPage*>(sheet.page(CImportDialog::kAttributePage))->GetList()->setCurrentRow(2);
    sheet.next();
    EXPECT_EQ(sheet.currentId(), CImportDialog::kFilePage);
    auto* file = static_cast<CImportFileSelectPage*>(sheet.page(CImportDialog::kFilePage));
    EXPECT_FALSE(file->GetPeriodCheck()->isEnabled());  // memos have no period
    file->GetNameEdit()->setText(QString::fromStdString(path));
    EXPECT_TRUE(sheet.button(QWizard::NextButton)->isEnabled());
    sheet.next();
    EXPECT_EQ(sheet.currentId(), CImportDialog::kMapPage);
    return static_cast<CImportInputheadSelectPage*>(sheet.page(CImportDialog::kMapPage));
  }

  // The label of page whose text is text; null when there is none.
  static QLabel* LabelOf(QWidget* page, const char* text) {
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->text() == QString::fromUtf8(text)) return label;
    return nullptr;
  }

  // 次へ pressed with the pointer (on the confirmation, the button that
  // starts the run stands in its place).
  static void PressNext(CImportDialog& sheet) {
    QAbstractButton* next = sheet.button(QWizard::NextButton);
    if (!next->isVisible()) next = sheet.button(QWizard::CommitButton);
    QString why;
    ASSERT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }

  // The wizard on the suite CSV way (Korvastel CSV 形式) up to its file
  // page; that page, or null (with a failure) when it did not get there.
  CImportFileSelectPage* ToSuiteFilePage(CImportDialog& sheet) {
    sheet.Setup(&m_obj, m_db, nullptr);
    sheet.show();
    static_cast<CImportWaySelectPage*>(sheet.page(CImportDialog::kWayPage))->GetList()->setCurrentRow(1);
    PressNext(sheet);
    EXPECT_EQ(sheet.currentId(), CImportDialog::kFilePage);
    if (sheet.currentId() != CImportDialog::kFilePage) return nullptr;
    return static_cast<CImportFileSelectPage*>(sheet.page(CImportDialog::kFilePage));
  }

  // A suite CSV file through the wizard up to its confirmation page;
  // whether it got there.
  bool ToSuiteConfirm(CImportDialog& sheet, const std::string& path) {
    CImportFileSelectPage* file = ToSuiteFilePage(sheet);
    if (!file) return false;
    file->GetNameEdit()->setText(QString::fromStdString(path));
    PressNext(sheet);
    return sheet.currentId() == CImportDialog::kConfirmPage;
  }

  // A suite CSV file through the wizard up to its result page; beforeStart
  // runs just before the run is started.
  CImportResultReportPage* ImportSuiteFile(CImportDialog& sheet, const std::string& path,
                                           const std::function<void()>& beforeStart = {}) {
    EXPECT_TRUE(ToSuiteConfirm(sheet, path));
    if (beforeStart) beforeStart();
    PressNext(sheet);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 20000));
    return static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  }

  // The records of folder as another connection reads them.
  int32_t CountSeenFromOutside(int32_t folder) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.FukuroOpen(m_db, folder);
    other.GetTipList(m_db, folder, ids);
    other.FukuroClose(m_db, folder);
    other.End();
    return ids.GetSize();
  }

  // Pairs the column row with the candidate named by its field text.
  void PairRow(CImportInputheadSelectPage* map, int row, const char* field) {
    map->GetColumns()->setCurrentItem(map->GetColumns()->topLevelItem(row));
    const auto found = map->GetCandidates()->findItems(QString::fromUtf8(field), Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    map->GetCandidates()->setCurrentItem(found.first());
    QTest::mouseClick(map->GetButton(0), Qt::LeftButton);
  }
};

}  // namespace csvtest
