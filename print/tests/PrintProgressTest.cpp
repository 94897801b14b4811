// A print job that runs on: its box with the page it has come to, and
// 中止 pressed in it, which ends the job with nothing printed and no word
// of a failure.
#include "KRVSPrint.h"
#include "PIMPrintSchedule.h"
#include "PrintJobFakes.h"
#include "PrintProgress.h"
#include "PrintProgressBox.h"
#include "PrintTestSupport.h"
#include "RecordDb.h"
#include "RecordFill.h"
#include "TestEnv.h"
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <string>

namespace {

using namespace printtest;
using L = CKRVSPrint::Layout;

// The box up from the job's first step, and what the test does at each
// page and at each step of a read or a page.
struct CProgressScope {
  explicit CProgressScope(std::function<void(int)> hook, std::function<void()> work = nullptr) {
    SetPrintBoxMoment(0);
    SetPrintProgressHook(std::move(hook));
    SetPrintWorkHook(std::move(work));
  }
  ~CProgressScope() {
    SetPrintWorkHook(nullptr);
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

class PrintWait : public RecordDb {
 protected:
  CFakeServices m_services;
};

QByteArray FileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A print of one page that reads long first (the selection of a list, the
// month of a month page) shows its box while it reads, not only at a page;
// 中止 pressed there ends the job before any page is drawn: nothing is
// written over the PDF file already there, and nothing is said.
TEST_F(PrintWait, TheBoxShowsWhileAOnePagePrintReadsAndItsStopEndsTheReading) {
  const CPIMTime first = At(2026, 5, 1);
  CSelectTips ids;
  std::vector<int32_t> written;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, 30, [&](int i) {
    korvfill::CScheduleFields f;
    f.start = At(2026, 5, 1 + i % 28, 9);
    f.memo = "entry " + std::to_string(i);
    return f;
  }, &written), KIT_OK);
  for (int32_t id : written) ids.Add(static_cast<uint32_t>(id));
  struct Case {
    const char* name;
    std::function<int(CKRVSPrint&)> print;
  } cases[] = {
      {"the schedule list: its selection read first", [&](CKRVSPrint& p) { return p.PrintScheduleList(&ids); }},
      {"the month page: its month read in the page", [&](CKRVSPrint& p) { return p.PrintScheduleMonth(first, first); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = korvtest::TestDir() + "/kept.pdf";
    {
      QFile old(QString::fromStdString(pdf));
      ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
      old.write("%PDF-1.4 the user's own file\n");
    }
    const QByteArray before = FileBytes(pdf);
    int pagesDrawn = 0;
    bool pressed = false;
    QString shown;
    CProgressScope scope([&](int) { ++pagesDrawn; }, [&] {
      if (pressed) return;
      CPrintProgressBox* box = ShownPrintBox();
      ASSERT_NE(box, nullptr);
      shown = box->Text()->text();
      QString why;
      pressed = userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why);
      EXPECT_TRUE(pressed) << why.toStdString();
    });
    CKRVSPrint job(nullptr, &m_obj, m_db, 0);
    job.SetOutputFile(pdf);
    EXPECT_EQ(c.print(job), CKRVSPrint::kCancelled);
    EXPECT_TRUE(pressed) << "no box while the records were read";
    EXPECT_EQ(shown, QStringLiteral("印刷しています。（1 ページ目）"));
    // The list is stopped before its page; the month within its one page,
    // which is given up.
    EXPECT_LE(pagesDrawn, 1);
    EXPECT_EQ(FileBytes(pdf), before);
    EXPECT_TRUE(m_services.warnings.empty());
    QApplication::processEvents();
    EXPECT_EQ(ShownPrintBox(), nullptr);
  }
}

// What the selected schedules hold while they print is what they are: a
// schedule with no linked records holds no room for sixty-four texts, and
// one with links holds their texts.
TEST_F(PrintWait, SelectedSchedulesHoldOnlyTheirLinkedTexts) {
  std::vector<int32_t> linked;
  ASSERT_EQ(korvfill::FillMemos(m_obj, m_db, 3, [](int i) {
    korvfill::CMemoFields f;
    f.title = "linked memo number " + std::to_string(i) + " with a title past a short string";
    f.text = "text";
    return f;
  }, &linked), KIT_OK);
  CSelectTips links;
  for (int32_t id : linked) links.Add(static_cast<uint32_t>(id));
  constexpr int kSchedules = 1000;
  std::vector<int32_t> written;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, kSchedules, [&](int i) {
    korvfill::CScheduleFields f;
    f.start = At(2026, 6, 1 + i % 28, 9);
    f.memo = "s";
    if (i == 0) f.links = links;
    return f;
  }, &written), KIT_OK);
  CSelectTips ids;
  for (int32_t id : written) ids.Add(static_cast<uint32_t>(id));
  CPIMPrintSchedule layout(0);
  ASSERT_TRUE(layout.LoadRecords(&m_obj, m_db, ids, 1));
  ASSERT_EQ(layout.GetLinkCell(0).count, 3);
  size_t texts = 0;
  for (const std::string& t : layout.GetLinkCell(0).texts) texts += t.size();
  // A cell, a text's string and its heap block: well under a hundred bytes
  // a schedule beside the three texts (sixty-four empty strings were 2 KB).
  EXPECT_LT(layout.GetLinkCellBytes(), texts + 3 * 64 + kSchedules * 64);
}

}  // namespace
