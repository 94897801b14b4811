// A print job that runs on: its box with the page it has come to, and
// 中止 pressed in it, which ends the job with nothing printed and no word
// of a failure.
#include "KRVSPrint.h"
#include "PrintJobFakes.h"
#include "PrintProgress.h"
#include "PrintProgressBox.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <string>

namespace {

using namespace printtest;
using L = CKRVSPrint::Layout;

// The box up from the first page, and what the test does at each page.
struct CProgressScope {
  explicit CProgressScope(std::function<void(int)> hook) {
    SetPrintBoxMoment(0);
    SetPrintProgressHook(std::move(hook));
  }
  ~CProgressScope() {
    SetPrintProgressHook(nullptr);
    SetPrintBoxMoment(-1);
  }
};

CPrintProgressBox* ShownPrintBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CPrintProgressBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

CSelectTips MemoIds(int n) {
  CSelectTips ids;
  for (int i = 0; i < n; ++i) ids.Add(100 + i);
  return ids;
}

// 中止 at the third page, by the button under the pointer or by Esc: the
// pages before it were drawn, the third never is, the document is given
// up (a PDF leaves no file), and the job answers cancelled with no warning.
TEST(PrintProgress, StopInTheBoxEndsTheJobWithNothingPrinted) {
  enum class EStop { kButton, kEscape };
  struct Case {
    const char* name;
    EStop how;
    bool pdf;
  } cases[] = {{"中止 pressed, to the device", EStop::kButton, false},
               {"Esc, to the device", EStop::kEscape, false},
               {"中止 pressed, to a PDF file", EStop::kButton, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeServices services;
    QStringList shown;
    bool pressed = false;
    CProgressScope scope([&](int page) {
      CPrintProgressBox* box = ShownPrintBox();
      ASSERT_NE(box, nullptr) << "no box at page " << page;
      shown << box->Text()->text();
      if (page != 3) return;
      QString why;
      if (c.how == EStop::kButton) {
        pressed = userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why);
      } else {
        pressed = userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &why);
      }
      EXPECT_TRUE(pressed) << why.toStdString();
    });
    const CSelectTips ids = MemoIds(6);
    RecordingPrint r;
    const std::string pdf = korvtest::TestDir() + "/stopped.pdf";
    if (c.pdf) {
      r.print.SetDeviceFactory(nullptr);
      r.print.SetOutputFile(pdf);
    }
    EXPECT_EQ(r.print.PrintMemo(&ids), CKRVSPrint::kCancelled);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("印刷しています。（1 ページ目）"),
                                  QStringLiteral("印刷しています。（2 ページ目）"),
                                  QStringLiteral("印刷しています。（3 ページ目）")}));
    EXPECT_EQ(r.Layout(L::Memo).pages.size(), 2u);
    EXPECT_TRUE(services.warnings.empty());
    if (c.pdf) {
      EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
    } else {
      EXPECT_TRUE(r.log.aborted);
      EXPECT_FALSE(r.log.ended);
    }
    QApplication::processEvents();
    EXPECT_EQ(ShownPrintBox(), nullptr);
  }
}

// Left alone, the box goes with the job's end and the job prints every
// page.
TEST(PrintProgress, TheBoxGoesWhenTheJobEnds) {
  CFakeServices services;
  int heard = 0;
  CProgressScope scope([&](int) { ++heard; });
  const CSelectTips ids = MemoIds(2);
  RecordingPrint r;
  EXPECT_EQ(r.print.PrintMemo(&ids), CKRVSPrint::kPrinted);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(r.Layout(L::Memo).pages.size(), 2u);
  EXPECT_TRUE(r.log.ended);
  QApplication::processEvents();
  EXPECT_EQ(ShownPrintBox(), nullptr);
}

}  // namespace
