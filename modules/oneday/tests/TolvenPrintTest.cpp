// The one-day window's print of a crowded day, chosen through its menu; and
// the print and the send of a day late in a month crowded with periods that
// end before it, whose walks pass them all (counted in the members the
// engine looks at).
#include "BatchMidWalk.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ModuleWindows.h"
#include "PIMPeriodWindow.h"
#include "PrintProgress.h"
#include "PrintProgressBox.h"
#include "PIMListWaitBox.h"
#include "HostIds.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "TolvenCommands.h"
#include "TolvenFrame.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "ULDAEngine.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WorkSteps.h"
#include "PIMListWaitBox.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>

namespace tolventest {
namespace {

class TolvenPrint : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    GetPartsApp()->SetCurrentDate(m_day);
  }
  CTolvenView* Open() { return OpenWindow(NewOneDayFrame, OneDayViewOf); }
  static CCommandFrame* FrameOf(CTolvenView* v) { return static_cast<CCommandFrame*>(v->parentWidget()); }

  CPIMTime m_day = CPIMTime(2025, 6, 15, 0, 0, 0);
};

// A day of two full pages (50 period schedules, 25 rows a page) prints on
// two pages from one read of the day, made on its first page: a period
// schedule another program stores on the day while the first page is
// drawn does not push a row onto a third page.
TEST_F(TolvenPrint, ADayOfTwoPagesPrintsWhatItReadOnItsFirstPage) {
  for (int i = 0; i < 50; ++i) PutPeriod(m_day, m_day, "期間" + std::to_string(i));
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  bool stored = false;
  SetPrintBoxMoment(0);
  SetPrintProgressHook([&](int page) {
    if (page != 2) return;
    ASSERT_TRUE(other.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    ASSERT_TRUE(other.SetStartTime(m_day.CalculateDate(-3), 1));
    ASSERT_TRUE(other.SetEndTime(m_day, 1));
    ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
    int32_t id = 0;
    stored = other.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id) == KIT_OK;
    other.FukuroClose(m_db, FUKURO_PERIODSCHEDULE);
  });
  const std::string pdf = korvtest::TestDir() + "/day.pdf";
  printtest::CPdfChoice choice(pdf);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_PrintDay, &why)) << why.toStdString();
  SetPrintProgressHook(nullptr);
  SetPrintBoxMoment(-1);
  other.End();
  EXPECT_TRUE(stored);
  EXPECT_TRUE(choice.warnings.empty());
  EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), 2);
}

// A change notice that the send's box lets in while the send walks the month's one-day schedules (here one
// of a batch another program wrote, which names the schedule folder as a whole) is kept until the send is
// over: the one-day list read the day again through the window's database object there and then, its
// search set on the folder the walk held open and the walk's place moved, so that the send went on from the
// shown day with that day's search and left out the rest of the month. The send hands over every one-day
// schedule of the month, and the list then shows the day as it is stored.
TEST_F(TolvenPrint, ANoticeInTheMiddleOfASendsWalkLeavesTheWalkWhole) {
  constexpr int kMonth = 20000;
  std::vector<int32_t> june;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, kMonth, [](int i) {
              korvfill::CScheduleFields f;
              f.start = CPIMTime(2025, 6, 1 + i % 30, 8 + i % 10, 0, 0);
              return f;
            }, &june),
            KIT_OK);
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000));
  // Another program's batch of September schedules in the middle of the walk.
  korvtest::CBatchMidWalk batch(m_db, FUKURO_DAYSCHEDULE, 300, kMonth / 4, [](int i) {
    korvfill::CScheduleFields f;
    f.start = CPIMTime(2025, 9, 1 + i % 28, 9, 0, 0);
    return f;
  });
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_SendMonthOneDay, &why)) << why.toStdString();
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 0);
  ASSERT_TRUE(batch.Written()) << "the notice came in the middle of the walk";
  std::vector<uint32_t> expected(june.begin(), june.end());
  std::sort(expected.begin(), expected.end());
  const std::vector<uint32_t> sent = SentOnce();
  EXPECT_TRUE(sent == expected) << sent.size() << " records sent of " << expected.size();
  // The list shows the shown day's schedules, read once the send was over.
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000));
  int onTheDay = 0;
  for (int i = 0; i < kMonth; ++i) onTheDay += 1 + i % 30 == m_day.GetDay();
  EXPECT_EQ(view->EntryList()->GetDayData()->GetSize(), onTheDay);
  EXPECT_TRUE(m_boxes.empty());
}

// A month crowded with period schedules, and a day late in it: kPassed end
// before the day, kReaching cover it (more than the engine reads as the
// candidates of a date filter, so that it walks the folder's order and its
// filter passes the others over).
class TolvenLateDay : public TolvenPrint {
 protected:
  static constexpr int kPassed = 100000;
  static constexpr int kReaching = 5000;

  void SetUp() override {
    TolvenPrint::SetUp();
    m_day = CPIMTime(2025, 6, 28, 0, 0, 0);
    GetPartsApp()->SetCurrentDate(m_day);
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, kPassed + kReaching, [](int i) {
                korvfill::CScheduleFields f;
                f.kind = TIPFLAG_PERIODSCHEDULE;
                f.timeMode = 1;
                if (i < kPassed) {
                  f.start = CPIMTime(2025, 6, 1 + i % 20, 0, 0, 0);
                  f.end = f.start.CalculateDate(i % 2);
                } else {
                  f.start = CPIMTime(2025, 6, 26, 0, 0, 0);
                  f.end = CPIMTime(2025, 6, 28 + i % 2, 0, 0, 0);
                }
                f.memo = "period " + std::to_string(i);
                return f;
              }),
              KIT_OK);
  }
  void TearDown() override {
    SetPrintWorkHook(nullptr);
    SetPrintProgressHook(nullptr);
    SetPrintBoxMoment(-1);
    SetWorkStepHook(nullptr);
    SetWorkBoxMoment(-1);
    CPIMPeriodWindow::SetReadGate(nullptr);
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
    GetPartsApp()->WriteProfileInt("CommProp", "LineType", 0);
    TolvenPrint::TearDown();
  }
  static CPrintProgressBox* ShownPrintBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<CPrintProgressBox*>(w); box && box->isVisible()) return box;
    return nullptr;
  }
  // The members the engine has looked at since the count was taken.
  struct CLooked {
    uint64_t begun = CULDAEngine::MembersLooked();
    uint64_t Since() const { return CULDAEngine::MembersLooked() - begun; }
  };
  // 中止 pressed in the print's box, under the pointer.
  static bool PressStop() {
    CPrintProgressBox* box = ShownPrintBox();
    QString why;
    const bool pressed =
        box && userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why);
    EXPECT_TRUE(pressed) << (box ? why.toStdString() : "no box");
    return pressed;
  }
};

// The day's print shows its box while its walk passes the periods that end
// before the day, and 中止 pressed a quarter of the way through them ends
// the job there, with no file written (the walk asked first when the first
// record came back, after all of them: the box came seconds late and 中止
// could not be given).
TEST_F(TolvenLateDay, TheBoxAnswersWhileTheWalkPassesWhatEndsBeforeTheDay) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000));
  SetPrintBoxMoment(0);
  CLooked looked;
  uint64_t stoppedAt = 0;
  QString shown;
  SetPrintWorkHook([&] {
    if (stoppedAt != 0 || looked.Since() < kPassed / 4) return;
    stoppedAt = looked.Since();
    if (CPrintProgressBox* box = ShownPrintBox()) shown = box->Text()->text();
    PressStop();
  });
  const std::string pdf = korvtest::TestDir() + "/late-day.pdf";
  printtest::CPdfChoice choice(pdf);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_PrintDay, &why)) << why.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("印刷しています。"))) << shown.toStdString();
  EXPECT_GT(stoppedAt, 0u);
  EXPECT_LT(looked.Since(), static_cast<uint64_t>(kPassed) / 2) << "stopped after " << stoppedAt;
  EXPECT_TRUE(choice.warnings.empty());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
}

// A print chosen while the strip still reads the day starts at once: its
// first ask comes before the rest of the day is read (the strip's read was
// finished first, with no box: seconds at a million), and the strip reads
// the day again once the print is over.
TEST_F(TolvenLateDay, APrintChosenWhileTheStripReadsDoesNotWaitForIt) {
  bool open = false, asked = false;
  CPIMPeriodWindow::SetReadGate([&] {
    asked = true;
    return open;
  });
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(korvtest::WaitFor([&asked] { return asked; }));
  ASSERT_TRUE(view->PeriodStrip()->Loading());
  SetPrintBoxMoment(0);
  CLooked looked;
  std::optional<uint64_t> firstAsk;
  SetPrintWorkHook([&] {
    if (firstAsk) return;
    firstAsk = looked.Since();
    PressStop();
  });
  const std::string pdf = korvtest::TestDir() + "/while-reading.pdf";
  printtest::CPdfChoice choice(pdf);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_PrintDay, &why)) << why.toStdString();
  ASSERT_TRUE(firstAsk.has_value());
  EXPECT_LT(*firstAsk, static_cast<uint64_t>(kPassed) / 10);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  // The day is read again, between events, and holds the periods that cover it.
  EXPECT_TRUE(view->PeriodStrip()->Loading());
  open = true;
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000));
  const std::vector<CTolvenEntryRow*>& rows = view->PeriodStrip()->Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows.front()->RecordId(), 0);
}

// The day's send walks the same periods to find those of the day: its wait
// box comes while the walk passes the periods that end before the day, and
// 中止 (Esc) a quarter of the way through them sends nothing and says
// nothing (the walk ran inside the command under a wait cursor, seconds at
// a million, with no way out).
TEST_F(TolvenLateDay, ASendOfTheDayShowsItsBoxWhileItPassesAndItsStopSendsNothing) {
  // The organizer link set up for a model that takes single schedules.
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(korvtest::WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000));
  SetWorkBoxMoment(0);
  CLooked looked;
  uint64_t stoppedAt = 0;
  QString shown;
  SetWorkStepHook([&](CPIMListWaitBox* box) {
    if (stoppedAt != 0 || looked.Since() < kPassed / 4) return;
    stoppedAt = looked.Since();
    shown = box->Text()->text();
    QString why;
    EXPECT_TRUE(userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
  });
  const int sends = Calls(HostMethod_SendToOrganizer);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_SendDayPeriod, &why)) << why.toStdString();
  EXPECT_EQ(shown, QStringLiteral("送信するデータを集めています。"));
  EXPECT_GT(stoppedAt, 0u);
  EXPECT_LT(looked.Since(), static_cast<uint64_t>(kPassed) / 2) << "stopped after " << stoppedAt;
  EXPECT_EQ(Calls(HostMethod_SendToOrganizer), sends);
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace tolventest
