// A print to a PDF file through the print dialog as a person uses it: over
// a file already there, onto a disk with no room left. The old file stays
// whole, and the person is told which file could not be written and why;
// with room the file is replaced by the whole new one.
#include "KRVSPrint.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "RecordFill.h"
#include "ReplacingFile.h"
#include "OpenWatch.h"
#include "ShownText.h"
#include "SuiteLanguage.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

#include <string>

namespace {

using namespace printtest;

void Press(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QString why;
  EXPECT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
}

QAbstractButton* OkOf(QDialog* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintToFile : public RecordDb {
 protected:
  // 選択ﾃﾞｰﾀ(詳細)印刷 of one memo: the print dialog answered with the PDF
  // destination and file name pdf, the overwrite question with はい, the
  // page set-up with OK; with told, the box expected to follow is read
  // into it and closed.
  int PrintMemoTo(const QString& pdf, QString* told) {
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillMemos(m_obj, m_db, 1, [](int) {
      korvfill::CMemoFields f;
      f.title = "minutes";
      f.text = "agenda\r\nnext meeting";
      return f;
    }, &ids), KIT_OK);
    CSelectTips selection;
    for (int32_t id : ids) selection.Add(static_cast<uint32_t>(id));
    korvtest::WhenModal<QPrintDialog>([&](QPrintDialog* print) {
      auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
      auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"));
      if (!printers || !file) {
        ADD_FAILURE() << "no destination or file name in the print dialog";
        print->reject();
        return;
      }
      printers->setCurrentIndex(printers->count() - 1);
      file->setText(pdf);
      korvtest::WhenModal<QMessageBox>([](QMessageBox* question) { Press(question->button(QMessageBox::Yes)); });
      korvtest::WhenModal<QPageSetupDialog>([told](QPageSetupDialog* setup) {
        if (told) {
          korvtest::WhenModal<QMessageBox>([told](QMessageBox* box) {
            *told = box->text();
            Press(box->buttons().value(0));
          });
        }
        Press(OkOf(setup));
      });
      Press(OkOf(print));
    });
    CKRVSPrint job(&m_window, &m_obj, m_db, 0);
    return job.PrintMemo(&selection);
  }

  void SetUp() override {
    RecordDb::SetUp();
    m_window.resize(320, 200);
    m_window.show();
  }
  void TearDown() override {
    SetReplacingFileRoom(-1);
    RecordDb::TearDown();
  }

  CSuiteLanguage m_language;
  QLabel m_window{QStringLiteral("メモ一覧")};
};

TEST_F(PrintToFile, AFullDiskKeepsTheOldPdfAndSaysWhichFileAndWhy) {
  const QString folder = QString::fromStdString(korvtest::TestDir() + "/報告");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString pdf = folder + QStringLiteral("/月報.pdf");
  const QByteArray old = "%PDF-1.4\n% the report printed last month\n%%EOF\n";
  {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  SetReplacingFileRoom(4096);  // 4 KiB free: the new PDF does not fit
  QString told;
  EXPECT_EQ(PrintMemoTo(pdf, &told), CKRVSPrint::kPrinterFailed);
  EXPECT_EQ(told, QStringLiteral("PDF ファイル「%1」に書き込めませんでした。\nディスクの空き容量が足りません。").arg(pdf));
  EXPECT_EQ(Bytes(pdf), old);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("月報.pdf")});

  // With room the same print replaces it with the whole new document.
  SetReplacingFileRoom(-1);
  EXPECT_EQ(PrintMemoTo(pdf, nullptr), CKRVSPrint::kPrinted);
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_TRUE(Bytes(pdf).endsWith("%%EOF\n"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("月報.pdf")});
}

// A file name that looks like markup, typed in the print dialog where no
// file can be written: the dialog's warning shows the name as typed, and
// the picture such a name points at is never read.
TEST_F(PrintToFile, TheDialogsWarningShowsATypedNameAsTyped) {
  const QString picture = QString::fromStdString(korvtest::TestDir() + "/zero.png");
  {
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  const QString names[] = {QStringLiteral("/nodir/<img src=\"%1\">").arg(picture),
                           QStringLiteral("/nodir/<b>x</b>.pdf")};
  for (const QString& typed : names) {
    SCOPED_TRACE(typed.toStdString());
    korvtest::COpenWatch watch(picture);
    ASSERT_TRUE(watch.Watching());
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    bool opened = true;
    korvtest::WhenModal<QPrintDialog>([&](QPrintDialog* print) {
      auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
      auto* file = print->findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_TRUE(printers && file);
      printers->setCurrentIndex(printers->count() - 1);
      file->setText(typed);
      korvtest::WhenModal<QMessageBox>([&](QMessageBox* box) {
        format = box->textFormat();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = label ? korvtest::ShownText(label) : QString();
        opened = watch.Opened();
        Press(box->buttons().value(0));
      });
      // 印刷 shows the warning and keeps the dialog up; then キャンセル.
      Press(OkOf(print));
      auto* buttons = print->findChild<QDialogButtonBox*>();
      Press(buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr);
    });
    CKRVSPrint job(&m_window, &m_obj, m_db, 0);
    const CSelectTips none;
    EXPECT_EQ(job.PrintMemo(&none), CKRVSPrint::kCancelled);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.contains(typed)) << shown.toStdString();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(watch.Opened());
  }
}

}  // namespace
