// The screen print: its scale, the silent paper check and a real PDF.
#include "PIMPrintScreen.h"
#include "PrintJobFakes.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

namespace {

using namespace printtest;

TEST(PrintScreen, SizeFollowsTheResolutionsAndFitsThePage) {
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(640, 480, 96, 600, 4800, 6800), QSize(4000, 3000));
  // Wider than the page: the printable width, the height in proportion.
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(1280, 480, 96, 600, 4800, 6800), QSize(4800, 1800));
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(480, 1280, 96, 600, 4800, 6800), QSize(2550, 6800));
  EXPECT_EQ(CPIMPrintScreen::PrintedSize(2000, 2000, 96, 600, 4800, 6800), QSize(4800, 4800));
}

TEST(PrintScreen, PaperIsCheckedSilentlyAndCancelPrintsNothing) {
  CFakeServices services;
  DeviceLog log;
  CPIMPrintScreen screen;
  screen.SetDeviceFactory([&log] { return std::make_unique<CFakeDevice>(log, std::deque<int>{1, 8, 13}); });
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::red);
  EXPECT_TRUE(screen.PrintImage("x", picture, 96));
  EXPECT_EQ(log.setups, 3);
  EXPECT_TRUE(log.ended);
  EXPECT_TRUE(services.warnings.empty());
  DeviceLog cancelled;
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
  EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
}

}  // namespace
