// The screen print: its scale, the silent paper check and a real PDF, also
// through the real print dialog on a machine with no printer.
#include "PIMPrintScreen.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "SuiteLanguage.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using namespace printtest;

TEST(PrintScreen, SizeFollowsTheResolutionsAndFitsThePage) {
  // At 96 dpi on screen and 600 dpi on paper a pixel becomes 600 / 96 = 6.25 dots, so 640 by 480
  // gives 4000 by 3000, which fits into 4800 by 6800 unshrunk.
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(640, 480, 96, 600, 4800, 6800), QSize(4000, 3000));
  // Wider than the page: the printable width, the height in proportion.
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(1280, 480, 96, 600, 4800, 6800), QSize(4800, 1800));
  // Here the height is the limit: 3000 by 8000 dots shrink by 6800 / 8000 = 0.85 to 2550 by 6800.
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(480, 1280, 96, 600, 4800, 6800), QSize(2550, 6800));
  // Both sides come to 12500 dots and overflow; the width needs the stronger shrink, so it sets
  // the scale for both.
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(2000, 2000, 96, 600, 4800, 6800), QSize(4800, 4800));
}

TEST(PrintScreen, PaperIsCheckedSilentlyAndCancelPrintsNothing) {
  CFakeServices services;
  DeviceLog log;
  CPIMPrintScreen screen;
  // The device reports into log, which therefore has to outlive the print. The three scripted
  // entries are matched by the three set-ups counted below, after which the job goes through.
  screen.SetDeviceFactory([&log] { return std::make_unique<CFakeDevice>(log, std::deque<int>{1, 8, 13}); });
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::red);
  EXPECT_TRUE(screen.PrintImage("x", picture, 96));
  EXPECT_EQ(log.setups, 3);
  EXPECT_TRUE(log.ended);
  EXPECT_TRUE(services.warnings.empty());
  DeviceLog cancelled;
  // With nothing scripted the job counts as cancelled: PrintImage returns false and no document is
  // begun.
  screen.SetDeviceFactory([&cancelled] { return std::make_unique<CFakeDevice>(cancelled, std::deque<int>{}); });
  EXPECT_FALSE(screen.PrintImage("x", picture, 96));
  EXPECT_FALSE(cancelled.begun);
  EXPECT_TRUE(services.warnings.empty());
}

TEST(PrintScreen, AWindowPrintsToOnePdfPage) {
  QLabel window(QString::fromUtf8("書類リスト"));
  window.resize(320, 200);
  window.show();
  const std::string pdf = korvtest::TestDir() + "/screen.pdf";
  CPIMPrintScreen screen;
  screen.SetOutputFile(pdf);
  screen.PrintScreen("\x8f\x91\x97\xde", &window);
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The newline in the pattern keeps a /Type /Pages entry out of the count.
  EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
}

// Acts on the next modal dialog once it is up, as a user would.
void WhenDialogShows(std::function<void(QDialog&)> act, int triesLeft = 200) {
  // The dialog blocks its caller, so the answer has to come from a timer set beforehand, which
  // fires inside the dialog's own event loop. At 10 ms a try, 200 retries give about two seconds;
  // after that nothing is done.
  QTimer::singleShot(10, [act, triesLeft] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog) {
      act(*dialog);
    } else if (triesLeft > 0) {
      WhenDialogShows(act, triesLeft - 1);
    }
  });
}

// Clicks the real OK button so that the dialog's own handling of the click runs too; a dialog
// without one is accepted directly.
void PressOk(QDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  if (buttons && buttons->button(QDialogButtonBox::Ok)) {
    buttons->button(QDialogButtonBox::Ok)->click();
  } else {
    dialog.accept();
  }
}

TEST(PrintScreen, ThePrintDialogSendsThePageToThePdfFileTheUserNames) {
  const CSuiteLanguage language;
  QLabel window(QString::fromUtf8("書類リスト"));
  window.resize(320, 200);
  window.show();
  const QString pdf = QString::fromStdString(korvtest::TestDir() + "/選んだ場所.pdf");
  QStringList titles;
  QString destination;
  WhenDialogShows([&](QDialog& print) {
    titles << print.windowTitle();
    // The last destination is the PDF file, the only one with no printer installed.
    auto* printers = print.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = print.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !file) {
      ADD_FAILURE() << "no destination or file name in the print dialog";
      print.reject();
      return;
    }
    printers->setCurrentIndex(printers->count() - 1);
    destination = printers->currentText();
    file->setText(pdf);
    // Set up before OK is pressed, because the page set-up follows within the same blocking
    // PrintScreen call.
    WhenDialogShows([&](QDialog& setup) {
      titles << setup.windowTitle();
      PressOk(setup);
    });
    PressOk(print);
  });
  CPIMPrintScreen().PrintScreen("\x8f\x91\x97\xde", &window);
  EXPECT_EQ(titles, (QStringList{QStringLiteral("印刷"), QStringLiteral("ページ設定")}));
  EXPECT_EQ(destination, QStringLiteral("PDF ファイルに出力"));
  EXPECT_EQ(PdfPages(pdf), 1);
}

}  // namespace
