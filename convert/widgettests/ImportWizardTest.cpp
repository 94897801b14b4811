// The import wizard driven through its pages on the offscreen platform.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "BoxRequest.h"
#include "ConversionRunner.h"
#include "ImportDialog.h"
#include "ImportPages.h"
#include "Registry.h"
#include "TestEnv.h"
#include "WorkerTestDb.h"

using namespace csvtest;

namespace {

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

  // Pairs the column row with the candidate named by its field text.
  void PairRow(CImportInputheadSelectPage* map, int row, const char* field) {
    map->GetColumns()->setCurrentItem(map->GetColumns()->topLevelItem(row));
    const auto found = map->GetCandidates()->findItems(QString::fromUtf8(field), Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    map->GetCandidates()->setCurrentItem(found.first());
    QTest::mouseClick(map->GetButton(0), Qt::LeftButton);
  }
};


TEST_F(ImportWizardTest, AMappedCsvFileBecomesMemos) {
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n買い物,牛乳\r\n会議,資料\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  ASSERT_EQ(map->GetColumns()->topLevelItemCount(), 2);
  EXPECT_EQ(map->GetColumns()->topLevelItem(0)->text(0), QStringLiteral("題"));
  EXPECT_FALSE(map->GetButton(3)->isEnabled());
  QTest::mouseClick(map->GetButton(4), Qt::LeftButton);  // the next record
  EXPECT_EQ(map->GetColumns()->topLevelItem(1)->text(0), QStringLiteral("牛乳"));
  {
    std::vector<std::string> boxes;
    BoxAnswerer old = SetBoxAnswerer([&](const CBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    sheet.next();  // nothing paired: the required field is named
    SetBoxAnswerer(old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Sj("内容（１）")), std::string::npos);
    EXPECT_EQ(sheet.currentId(), CImportDialog::kMapPage);
  }
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  EXPECT_EQ(map->GetColumns()->topLevelItem(1)->text(1), QStringLiteral("内容（１）"));
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  QLabel* attribute = LabelOf(sheet.currentPage(), "属性：");
  ASSERT_NE(attribute, nullptr);
  EXPECT_TRUE(attribute->isVisible());
  EXPECT_NE(LabelOf(sheet.currentPage(), "メモ"), nullptr);
  sheet.next();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.currentId() == static_cast<int>(CImportDialog::kResultPage); }, 10000));
  auto* result = static_cast<CImportResultReportPage*>(sheet.page(CImportDialog::kResultPage));
  EXPECT_EQ(result->GetRegisteredCount()->text(), QStringLiteral("2件"));
  EXPECT_EQ(Count(FUKURO_MEMO), 2);  // the title line was not imported
}

TEST_F(ImportWizardTest, TheTemplatesAreReadFromADataFolderWrittenInWindowsForm) {
  // The host writes ROOTDIR as an installer would, with backslashes.
  std::string windows = korvtest::DataDir() + "/";
  std::replace(windows.begin(), windows.end(), '/', '\\');
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", windows));
  WriteBytes(korvtest::DataDir() + "/Csvtmp.dat",
             "VELTO Korvastel CSV Template Ver2.0\r\nTITLE=" + Sj("住所録から") + "\r\nO2_10=14,4\r\n");
  const std::string path = korvtest::TestDir() + "/memos.csv";
  WriteBytes(path, Sj("題,本文\r\n"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  ASSERT_TRUE(map->GetTemplates()->isEnabled());
  ASSERT_EQ(map->GetTemplates()->count(), 2);
  EXPECT_EQ(map->GetTemplates()->itemText(1), QStringLiteral("住所録から"));
}

TEST_F(ImportWizardTest, CancelDuringALongImportLeavesTheDatabaseAsItWas) {
  const std::string path = korvtest::TestDir() + "/long.csv";
  std::string text;
  for (int i = 0; i < 5000; ++i) text += Sj("題,本文\r\n");
  WriteBytes(path, text);
  PutMemo(Sj("もとから"));
  CImportDialog sheet;
  CImportInputheadSelectPage* map = ToMapping(sheet, path);
  map->GetFirstLine()->setChecked(true);
  PairRow(map, 0, "タイトル");
  PairRow(map, 1, "内容（１）");
  sheet.next();
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kProgressPage);
  auto* progress = static_cast<CImportProgressPage*>(sheet.page(CImportDialog::kProgressPage));
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress->GetRunner()->IsRunning(); }, 5000));
  BoxAnswerer old = SetBoxAnswerer([](const CBoxRequest&) { return IDYES; });
  QSignalSpy rejected(&sheet, &QDialog::rejected);
  sheet.reject();
  SetBoxAnswerer(old);
  EXPECT_FALSE(progress->GetRunner()->IsRunning());
  if (rejected.count() == 1)
    EXPECT_EQ(Count(FUKURO_MEMO), 1);  // the cancelled run's records were taken back
  else
    EXPECT_EQ(sheet.currentId(), CImportDialog::kResultPage);
}

TEST_F(ImportWizardTest, SuiteCsvSkipsKindAndMappingAndAnEmptyFileIsRefused) {
  const std::string path = korvtest::TestDir() + "/empty.kcf";
  WriteBytes(path, "");
  CImportDialog sheet;
  sheet.Setup(&m_obj, m_db, nullptr);
  sheet.show();
  static_cast<CImportWaySelectPage*>(sheet.page(CImportDialog::kWayPage))->GetList()->setCurrentRow(1);
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kFilePage);
  auto* file = static_cast<CImportFileSelectPage*>(sheet.page(CImportDialog::kFilePage));
  file->GetNameEdit()->setText(QString::fromStdString(korvtest::TestDir()));
  EXPECT_FALSE(sheet.button(QWizard::NextButton)->isEnabled());  // a folder
  file->GetNameEdit()->setText(QString::fromStdString(path));
  std::vector<std::string> boxes;
  BoxAnswerer old = SetBoxAnswerer([&](const CBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });
  sheet.next();
  SetBoxAnswerer(old);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(path, 0), 0u);  // the message starts with the file's name
  EXPECT_EQ(sheet.currentId(), CImportDialog::kFilePage);

  // A suite file names its records' kinds itself: the confirmation shows no
  // attribute row, not an empty one.
  WriteBytes(path, "\"M\",\"0D\",\"Korvastelv3.0\",\"0001\"\r\n");
  sheet.next();
  ASSERT_EQ(sheet.currentId(), CImportDialog::kConfirmPage);
  QLabel* attribute = LabelOf(sheet.currentPage(), "属性：");
  ASSERT_NE(attribute, nullptr);
  EXPECT_FALSE(attribute->isVisible());
  EXPECT_NE(LabelOf(sheet.currentPage(), "Korvastel CSV 形式"), nullptr);
}

}  // namespace
