// The export wizard's 参照: a file chosen there whose name looks like
// markup is named as it is in the file chooser's overwrite question, and a
// picture such a name points at is never read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "ExportDialog.h"
#include "ExportFilePage.h"
#include "ExportPages.h"
#include "HomeScope.h"
#include "OpenWatch.h"
#include "ShownText.h"
#include "SuiteLanguage.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WhenModal.h"
#include "WorkerTestDb.h"

using namespace csvtest;

namespace {

// Walks the export wizard to its file page, presses 参照 and types names of files that already exist
// into Qt's file chooser, so that it asks about overwriting. Two nested WhenModal handlers, each
// set before the press that brings up its dialog, record what the question shows and answer it.
// The values they leave in the loop's locals are checked after the press of 参照 has returned.
void Press(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QString why;
  EXPECT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
}

class BrowseNames : public WorkerDb {
 protected:
  korvtest::CHomeScope m_home;
  CSuiteLanguage m_language;
};

TEST_F(BrowseNames, TheOverwriteQuestionNamesAChosenFileAsItIs) {
  const QString folder = QString::fromStdString(korvtest::TestDir());
  const QString picture = folder + QStringLiteral("/p.png");
  const QStringList names = {QStringLiteral("<b>x.csv"), QStringLiteral("<img src=p.png>.csv")};
  // The named files must exist, or the chooser would have nothing to ask about; p.png must exist
  // so that a try to show it would have a file to open.
  for (const QString& name : names + QStringList{QStringLiteral("p.png")}) {
    QFile file(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  // A picture named without a folder is looked for where the program runs.
  const QString before = QDir::currentPath();
  // The relative src=p.png resolves against the current folder, so without this step an attempted
  // read would miss the watched picture.
  ASSERT_TRUE(QDir::setCurrent(folder));

  PutMemo(Sj("メモ"));
  CExportDialog sheet;
  sheet.Setup(&m_obj, m_db, nullptr, 14, 0, 1);
  CExportFileSelectPage* page = convertwidgettest::ToPlainFilePage(sheet, 2);
  ASSERT_NE(page, nullptr);
  page->GetNameEdit()->setText(folder + QStringLiteral("/memos.csv"));
  QPushButton* browse = nullptr;
  for (QPushButton* b : page->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("参照")) browse = b;
  ASSERT_NE(browse, nullptr);

  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    korvtest::COpenWatch watch(picture);
    ASSERT_TRUE(watch.Watching());
    QString shown;
    // These start values fail the checks below, so a question that never comes cannot pass as a
    // good one.
    Qt::TextFormat format = Qt::AutoText;
    bool opened = true;
    korvtest::WhenModal<QFileDialog>([&](QFileDialog* chooser) {
      auto* typed = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_TRUE(typed && buttons);
      typed->setText(name);
      // Set before OK is pressed, since the question comes up while that press is being handled.
      korvtest::WhenModal<QMessageBox>([&](QMessageBox* question) {
        format = question->textFormat();
        const auto* label = question->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = label ? korvtest::ShownText(label) : QString();
        // Read while the question is still up, after its text has been laid out; the watch is
        // asked once more when both dialogs are gone.
        opened = watch.Opened();
        Press(question->button(QMessageBox::No));
      });
      // OK asks about the file there; いいえ keeps the chooser up: キャンセル.
      Press(buttons->button(QDialogButtonBox::Ok) ? buttons->button(QDialogButtonBox::Ok)
                                                  : buttons->button(QDialogButtonBox::Save));
      Press(buttons->button(QDialogButtonBox::Cancel));
    });
    Press(browse);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(watch.Opened());
    // The cancelled chooser hands back no name, so the field keeps the one set before the loop.
    EXPECT_EQ(page->GetNameEdit()->text(), folder + QStringLiteral("/memos.csv"));
  }
  // The current folder belongs to the whole process, so later tests would otherwise start in this
  // one's folder.
  QDir::setCurrent(before);
}

}  // namespace
