// The one-day window driven as a person would, through the shared test
// host, with what it shows and what reached the database and the host
// checked from outside.
#include "ClockScope.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "FukuroScope.h"
#include "HostControl.h"
#include "ModuleWindows.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMActWindow.h"
#include "PIMBikouWindow.h"
#include "PIMDailySpec.h"
#include "PIMDailyWindow.h"
#include "PIMList.h"
#include "PIMPeriodSpec.h"
#include "PIMPeriodWindow.h"
#include "PIMBalloon.h"
#include "PIMButton.h"
#include "PIMTimeBarWindow.h"
#include "PostedDrain.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "Sql.h"
#include "TestEnv.h"
#include "TolvenCommands.h"
#include "TolvenFrame.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "UserWay.h"
#include "WindowMessages.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tolventest {
namespace {

// Opens the one-day window in the test host, works it by commands, menus, clicks, drags and host
// events, and compares its panes with the database, the boxes in m_boxes and the host calls in
// m_log. The static readers turn each pane into a plain list of IDs or texts that a check can
// compare whole. What a window is to show at first is stored before Open; later changes reach it
// by a command, a host event or a change notice. Tests of failing reads arm SqlFaults just before
// one step and clear it after, so the checks that follow run without it.
class TolvenWindow : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    // Set before any window opens, because a new window starts on the application's current date.
    GetPartsApp()->SetCurrentDate(m_day);
  }
  CTolvenView* Open() { return OpenWindow(NewOneDayFrame, OneDayViewOf); }
  // The cast is not checked: it holds because the view's parent is the frame it was opened in, so
  // it must not be used on a view without one.
  static CCommandFrame* FrameOf(CTolvenView* v) { return static_cast<CCommandFrame*>(v->parentWidget()); }
  static QString Title(CTolvenView* v) { return FrameOf(v)->windowTitle(); }
  // Every menu brought up to date, as opening it does.
  static void OpenMenus(CTolvenView* v) {
    // Raising the signal runs the update without showing a menu. An action read without it may
    // still carry the state of the last opening.
    for (QMenu* menu : FrameOf(v)->findChildren<QMenu*>()) Q_EMIT menu->aboutToShow();
  }
  // Counts over the whole log of the test, so a check either adds up all the calls so far or
  // compares with a count taken earlier.
  int Count(int32_t method) const { return static_cast<int>(std::count(m_log.methods.begin(), m_log.methods.end(), method)); }
  static void Fire(CTolvenView* v, int32_t id, std::vector<int32_t> args) {
    CHostEvent e;
    e.id = id;
    // The event has room for six arguments: more are dropped, and those not given keep the event's
    // initial values.
    for (size_t i = 0; i < args.size() && i < 6; ++i) e.args[i] = args[i];
    v->Ostra()->FireHostEvent(e);
  }
  // Sorted, so a check says which blocks stand on the bar and not in what order. Duplicates stay
  // in the list and would make it too long.
  static std::vector<int32_t> BarIds(CTolvenView* v) {
    std::vector<int32_t> ids;
    for (const CTimeBarBlock& b : v->TimeBar()->Blocks()) ids.push_back(b.tipID);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Rows without a record have the ID 0 and are left out. The order of the list is kept, so
  // comparing the result also checks how the entries are sorted.
  static std::vector<std::string> Entries(CTolvenView* v) {
    std::vector<std::string> out;
    for (CTolvenEntryRow* row : v->EntryList()->Rows()) {
      auto* rowWidget = static_cast<CPIMDailySpec*>(row);
      if (rowWidget->RecordId() != 0) out.push_back(Cp932ToUtf8(rowWidget->Text()));
    }
    return out;
  }
  // Holidays stand in the strip with an ID other than 0, so they come out of this list together
  // with the stored periods.
  static std::vector<std::string> Periods(CTolvenView* v) {
    std::vector<std::string> out;
    for (CTolvenEntryRow* row : v->PeriodStrip()->Rows()) {
      auto* rowWidget = static_cast<CPIMPeriodSpec*>(row);
      if (rowWidget->RecordId() != 0) out.push_back(Cp932ToUtf8(rowWidget->Text()));
    }
    return out;
  }
  static std::vector<std::string> Actions(CTolvenView* v) {
    std::vector<std::string> out;
    for (const auto& item : v->ActionPane()->Items()) out.push_back(Cp932ToUtf8(item.text));
    return out;
  }
  static void SelectAllRemarks(CTolvenView* v) {
    CPIMList* list = v->RemarksPane()->List();
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
  }
  // Reads through a database object of its own, so it finds what the window has stored. A name
  // other than "view" reads the display mode.
  bool Stored(const char* which, int32_t* value) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    return std::string(which) == "view" ? other.Get1DayView(m_db, value) : other.Get1DayMode(m_db, value);
  }

  CPIMTime m_day = CPIMTime(2025, 6, 15, 0, 0, 0);  // a Sunday
};

TEST_F(TolvenWindow, EveryPaneShowsTheDayAndFollowsTheDaysAndTheLayout) {
  const int32_t meeting = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  PutDay(CPIMTime(2025, 6, 15, 14, 0, 0), CPIMTime(2025, 6, 15, 15, 0, 0), "来客");
  PutDay(CPIMTime(2025, 6, 17, 9, 0, 0), CPIMTime(2025, 6, 17, 10, 0, 0), "翌々日");
  PutPeriod(CPIMTime(2025, 6, 14, 0, 0, 0), CPIMTime(2025, 6, 16, 0, 0, 0), "出張");
  // Due on the shown day, which lies before today: listed.
  PutAction("請求書", CPIMTime(2025, 6, 1, 0, 0, 0), &m_day);
  PutRemarks(m_day, CSelectTips{static_cast<uint32_t>(meeting)});
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Entries(view), (std::vector<std::string>{"会議", "来客"}));
  EXPECT_EQ(Periods(view), std::vector<std::string>{"出張"});
  EXPECT_EQ(Actions(view), std::vector<std::string>{"請求書"});
  EXPECT_EQ(view->RemarksPane()->List()->ShownTips(), std::vector<int32_t>{meeting});
  EXPECT_EQ(BarIds(view).size(), 2u);

  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_NextDay));
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_NextDay));
  // Two steps from the 15th. The trip ended on the 16th and the remarks belong to the 15th, so a
  // pane that kept anything of the old day would show it here.
  const CPIMTime shown(2025, 6, 17, 0, 0, 0);
  EXPECT_EQ(Entries(view), std::vector<std::string>{"翌々日"});
  EXPECT_TRUE(Periods(view).empty());
  EXPECT_EQ(view->RemarksPane()->List()->count(), 0);
  // Each pane keeps a day of its own, so all four are compared: one left behind would show another
  // day's records beside the rest.
  EXPECT_EQ(view->ActionPane()->Day(), shown);
  EXPECT_EQ(view->PeriodStrip()->Day(), shown);
  EXPECT_EQ(view->EntryList()->Day(), shown);
  EXPECT_EQ(view->RemarksPane()->Day(), shown);

  // The view modes show one side pane or both.
  EXPECT_TRUE(view->RemarksPane()->isVisible());
  EXPECT_TRUE(view->ActionPane()->isVisible());
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_ViewRemarks));
  EXPECT_FALSE(view->ActionPane()->isVisible());
  // The left edge, width and height follow the layout, while the top is the constant 32.
  EXPECT_EQ(view->RemarksPane()->geometry(), QRect(view->Layout().remarks.left, 32, view->Layout().remarks.Width(),
                                                    view->Layout().remarks.Height()));
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_ViewActions));
  EXPECT_FALSE(view->RemarksPane()->isVisible());
  EXPECT_TRUE(view->ActionPane()->isVisible());
  EXPECT_FALSE(FrameOf(view)->IsCommandEnabled(DayCmd_OpenRemarks));
}

// The entry rows in the 12-hour form count each half's hours from 0, as the
// schedule entry does: midnight AM 0, noon PM 0, the hour padded by a blank.
TEST_F(TolvenWindow, TwelveHourRowsReadMidnightAndNoonAsTheEntry) {
  // A guard object, because a failed ASSERT leaves the test at once. The time mode belongs to the
  // application, and without the destructor the tests that follow would run in the 12-hour form.
  struct CTwelveHours {
    CTwelveHours() { EXPECT_TRUE(GetPartsApp()->SetTimeMode(2)); }
    ~CTwelveHours() { GetPartsApp()->SetTimeMode(1); }
  } twelveHours;
  auto at = [](int h, int m) { return CPIMTime(2025, 6, 15, h, m, 0); };
  PutDay(at(0, 0), at(0, 30), "a");
  // This record runs from 0:30 to 12:00, so a single row has to change from AM to PM.
  PutDay(at(0, 30), at(12, 0), "b");
  PutDay(at(12, 0), at(12, 30), "c");
  // Past noon 12 is taken off the hour: 12:30 reads PM 0:30 and 13:30 reads PM 1:30.
  PutDay(at(12, 30), at(13, 30), "d");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  std::vector<std::string> times;
  for (CTolvenEntryRow* row : view->EntryList()->Rows()) {
    auto* entry = static_cast<CPIMDailySpec*>(row);
    if (entry->RecordId() != 0) times.push_back(entry->TimeText());
  }
  EXPECT_EQ(times, (std::vector<std::string>{"AM 0:00-AM 0:30", "AM 0:30-PM 0:00", "PM 0:00-PM 0:30",
                                             "PM 0:30-PM 1:30"}));
}

TEST_F(TolvenWindow, TheHolidaysInForceStandInTheStripInRed) {
  // A new database's own holidays: moved, by weekday, new, renamed, dated.
  const struct Case {
    CPIMTime day;
    // An empty list means that the strip shows nothing on that day, which is how a holiday that
    // left its old date is checked. January 2027 begins on a Friday, so its second Monday is the
    // 11th: that day has a name, and the 15th has none.
    std::vector<std::string> shown;
  } cases[] = {
      {CPIMTime(2026, 12, 23, 0, 0, 0), {}},
      {CPIMTime(2027, 2, 23, 0, 0, 0), {"天皇誕生日"}},
      {CPIMTime(2027, 1, 11, 0, 0, 0), {"成人の日"}},
      {CPIMTime(2027, 1, 15, 0, 0, 0), {}},
      {CPIMTime(2026, 10, 12, 0, 0, 0), {"スポーツの日"}},
      {CPIMTime(2026, 9, 15, 0, 0, 0), {}},
      {CPIMTime(2026, 8, 11, 0, 0, 0), {"山の日"}},
      {CPIMTime(2027, 4, 29, 0, 0, 0), {"昭和の日"}},
      {CPIMTime(2027, 5, 4, 0, 0, 0), {"みどりの日"}},
      {CPIMTime(2026, 3, 20, 0, 0, 0), {"春分の日"}},
      {CPIMTime(2026, 9, 23, 0, 0, 0), {"秋分の日"}},
      {CPIMTime(2027, 9, 23, 0, 0, 0), {"秋分の日"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.Format("%Y-%m-%d"));
    // The window takes its day when it opens, so each case sets the date first and then opens a
    // window of its own.
    GetPartsApp()->SetCurrentDate(c.day);
    CTolvenView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Periods(view), c.shown);
    for (CTolvenEntryRow* row : view->PeriodStrip()->Rows()) {
      auto* period = static_cast<CPIMPeriodSpec*>(row);
      if (period->RecordId() != 0) {
        // Compared with the colour the application holds for holidays, so the check follows that
        // setting and names no colour value.
        EXPECT_EQ(period->TextColor(), GetPartsApp()->GetHolidayColor());
      }
    }
    // The window is closed and what it posted is handled before the next case changes the date and
    // opens another.
    view->CloseWindow();
    QApplication::processEvents();
  }
}

TEST_F(TolvenWindow, ADoubleClickBelowTheEntriesAsksForAScheduleOnTheShownDay) {
  PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  CPIMDailyWindow* list = view->EntryList();
  // Five pixels above the lower edge lies below the day's single entry, so the click meets no
  // record.
  QTest::mouseDClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(list->width() / 3, list->height() - 5));
  QApplication::processEvents();
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_NewRecordWindow);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_ScheduleEntry);
  // Dates go to the host as one number, year * 10000 + month * 100 + day: 2025, 6 and 15 give
  // 20250615. The start time stays 0, since a place below the entries names no hour.
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20250615);
  EXPECT_EQ(m_log.props[HostProp_StartTime], 0);
}

TEST_F(TolvenWindow, TheRemarksMenuOpensAndDetachesTheSelection) {
  const int32_t meeting = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  // The record's ID is kept, so the links can be read after the removal without going through the
  // window.
  const int32_t record = PutRemarks(m_day, CSelectTips{static_cast<uint32_t>(meeting)});
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(FrameOf(view)->IsCommandEnabled(DayCmd_OpenRemarks)) << "nothing selected";
  SelectAllRemarks(view);
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_OpenRemarks));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_ScheduleEntry);
  EXPECT_EQ(m_log.opened[0].ids, std::vector<uint32_t>{static_cast<uint32_t>(meeting)});

  SelectAllRemarks(view);
  // The question 859 gets the fixture's default reply, which lets the removal go on.
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_RemoveRemarks));
  EXPECT_EQ(m_boxes, std::vector<std::string>{"859"});
  EXPECT_TRUE(LinksOf(record).empty());
  EXPECT_TRUE(Exists(meeting)) << "only the attachment goes";
  EXPECT_EQ(view->RemarksPane()->List()->count(), 0);
}

TEST_F(TolvenWindow, DaysMoveByButtonAndMenuAndTheHostIsTold) {
  // Today is one day, whenever the test runs: 2027-02-03 10:00 JST.
  korvtest::CClockScope clock("JST-9", 1801616400);
  std::string name;
  m_obj.GetDBName(m_db, name);
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  // The database's name comes in CP932 and is converted before it is joined to the title.
  EXPECT_EQ(Title(view), QStringLiteral("１日の予定表示－2025年 6月 15日  (日) - ") + FromCp932(name));
  EXPECT_EQ(m_log.props[HostProp_WindowKind], WindowKind_OneDay);

  QTest::mouseClick(view->Button(DayButton_Next), Qt::LeftButton);
  EXPECT_EQ(view->ShownDate(), CPIMTime(2025, 6, 16, 0, 0, 0));
  EXPECT_TRUE(Title(view).contains(QStringLiteral("2025年 6月 16日  (月)")));
  CPIMTime current;
  ASSERT_NE(GetPartsApp()->GetCurrentDate(&current), 0);
  EXPECT_EQ(current, CPIMTime(2025, 6, 16, 0, 0, 0)) << "the application's current date follows";
  // The button's move is told to the host once. The counts below go on from here, since the log is
  // not emptied.
  EXPECT_EQ(Count(HostMethod_SelectDate), 1);

  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_PreviousDay));
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_PreviousDay));
  EXPECT_EQ(view->ShownDate(), CPIMTime(2025, 6, 14, 0, 0, 0));
  // The two steps back add two to the one before.
  EXPECT_EQ(Count(HostMethod_SelectDate), 3);

  QTest::mouseClick(view->Button(DayButton_Today), Qt::LeftButton);
  // Today comes from the set clock, so the jump goes forward to 2027.
  EXPECT_EQ(view->ShownDate(), CPIMTime(2027, 2, 3, 0, 0, 0));
  // Today while today is shown only tells the host again.
  const QString todayTitle = Title(view);
  QTest::mouseClick(view->Button(DayButton_Today), Qt::LeftButton);
  // Three moves and two clicks on Today make five. The second of those clicks counts although the
  // day did not change.
  EXPECT_EQ(Count(HostMethod_SelectDate), 5);
  EXPECT_EQ(Title(view), todayTitle);
}

TEST_F(TolvenWindow, TheHostsDatesAreFollowedUnlessTheyCannotBeShown) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  // The number of calls before the first event; the test ends with the same number.
  const int told = Count(HostMethod_SelectDate);
  Fire(view, HostEvent_DateChange, {2025, 7, 1, 0});
  EXPECT_EQ(view->ShownDate(), CPIMTime(2025, 7, 1, 0, 0, 0));
  EXPECT_TRUE(Title(view).contains(QStringLiteral("2025年 7月 1日")));
  // 1 January 2100 is a real date but lies past the last day that can be shown, 31 December 2099.
  // The others do not exist: month 13, day 0, 30 February. Each has to leave 1 July in place.
  for (const std::vector<int32_t>& bad :
       {std::vector<int32_t>{2100, 1, 1, 0}, {2025, 13, 1, 0}, {2025, 6, 0, 0}, {2025, 2, 30, 0}}) {
    Fire(view, HostEvent_DateChange, bad);
    EXPECT_EQ(view->ShownDate(), CPIMTime(2025, 7, 1, 0, 0, 0)) << bad[0] << "-" << bad[1] << "-" << bad[2];
  }
  EXPECT_EQ(Count(HostMethod_SelectDate), told) << "the host's own date is not told back";

  // At the ends of the years nothing moves.
  Fire(view, HostEvent_DateChange, {2099, 12, 31, 0});
  // At the last day the command still counts as handled and returns true; only the date stays.
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_NextDay));
  EXPECT_EQ(view->ShownDate(), CPIMTime(2099, 12, 31, 0, 0, 0));
  Fire(view, HostEvent_DateChange, {1901, 1, 1, 0});
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_PreviousDay));
  EXPECT_EQ(view->ShownDate(), CPIMTime(1901, 1, 1, 0, 0, 0));
  // Neither the host's own dates nor the steps that led nowhere were told to the host.
  EXPECT_EQ(Count(HostMethod_SelectDate), told);
}

TEST_F(TolvenWindow, TheLayoutModesAreSwitchedCheckedAndStoredAtClose) {
  // Both values differ from those expected after closing, so the test shows that the window reads
  // them when it opens and writes them when it closes.
  ASSERT_TRUE(m_obj.Set1DayView(m_db, 2));
  ASSERT_TRUE(m_obj.Set1DayMode(m_db, 100));
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ViewMode(), 2);
  EXPECT_EQ(view->DisplayMode(), 100);

  // The button goes on from view 2 to view 3, in which the remarks have no height and the actions
  // take room.
  QTest::mouseClick(view->Button(DayButton_Switch), Qt::LeftButton);
  EXPECT_EQ(view->ViewMode(), 3);
  EXPECT_EQ(view->Layout().remarks.Height(), 0);
  EXPECT_GT(view->Layout().actions.Height(), 0);
  OpenMenus(view);
  // The action object stays the same for the life of the menu, so the pointer is kept and its
  // state read again after each OpenMenus.
  QAction* list = FrameOf(view)->MenuAction(DayCmd_DisplayList);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isEnabled()) << "display items are grey while the remarks are hidden";
  EXPECT_FALSE(FrameOf(view)->RunCommand(DayCmd_DisplayList));
  EXPECT_TRUE(FrameOf(view)->MenuAction(DayCmd_ViewActions)->isChecked());

  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_ViewBoth));
  OpenMenus(view);
  EXPECT_TRUE(list->isEnabled());
  // The display mode of 100 has outlasted the view without remarks and is ticked as medium.
  EXPECT_TRUE(FrameOf(view)->MenuAction(DayCmd_DisplayMedium)->isChecked());
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_DisplayList));
  OpenMenus(view);
  EXPECT_TRUE(list->isChecked());
  EXPECT_FALSE(FrameOf(view)->IsCommandEnabled(DayCmd_Help)) << "there is no help viewer";

  // The pointer turns null if closing deletes the frame, so the last check can accept a deleted
  // frame as well as a hidden one.
  QPointer<QWidget> frame = FrameOf(view);
  frame->close();
  QApplication::processEvents();
  // Showing both panes is stored as 1 and the list display also as 1, in place of the 2 and 100
  // written at the start.
  int32_t value = 0;
  ASSERT_TRUE(Stored("view", &value));
  EXPECT_EQ(value, 1);
  ASSERT_TRUE(Stored("mode", &value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(!frame || !frame->isVisible());
}

TEST_F(TolvenWindow, AFailedSettingsWriteAtCloseIsToldAndTheWindowStillCloses) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  QPointer<QWidget> frame = FrameOf(view);
  SqlFaults::Clear();
  // Armed right before the close, so the first statement the close runs is the one that fails. It
  // is cleared before the events are processed, so work that comes later is not hit.
  SqlFaults::FailStatement(1);
  frame->close();
  SqlFaults::Clear();
  QApplication::processEvents();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "１日スケジュールの表示設定を保存できませんでした。");
  // The host hears of the closing although the settings were not stored.
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(!frame || !frame->isVisible());
}

TEST_F(TolvenWindow, BalloonsNameTheButtons) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  // The middle of a button is turned into a screen position below, which needs the window to be in
  // place on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameOf(view)));
  for (const auto& [id, text] : {std::pair{DayButton_Switch, "切り替え"}, std::pair{DayButton_Today, "今日"},
                                 std::pair{DayButton_Previous, "前日"}, std::pair{DayButton_Next, "翌日"}}) {
    CPIMButton* button = view->Button(id);
    // The cursor is put on the button before the message is sent, so position and message name the
    // same button. Sending the message directly spares the wait for the mouse to come to rest.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    CWinMessageEvent rest(static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(button));
    QApplication::sendEvent(view, &rest);
    EXPECT_EQ(view->Balloon()->text(), QString::fromUtf8(text));
  }
}

TEST_F(TolvenWindow, ATimeBarDragAsksForAScheduleWithItsTimes) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  CPIMTimeBarWindow* bar = view->TimeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry(), QRect(2, view->Layout().timeBar.top, 45, view->Layout().timeBar.Height()));
  const CTimeBarLayout& layout = bar->Layout();
  const int x = bar->width() - 5;
  // The drag runs from 9:05 to 10:20, between the half-hour marks, so that the rounding shows. The
  // layout turns the minutes of the day, 545 and 620, into heights on the bar.
  const QPoint from(x, layout.YOfMinute(9 * 60 + 5)), to(x, layout.YOfMinute(10 * 60 + 20));
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  // The move is built by hand with no button as its cause and the left one as held, which is how
  // Qt reports a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_NewRecordWindow);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_ScheduleEntry);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20250615);
  // The drag stays within one day, so no end date is passed on.
  EXPECT_EQ(m_log.props[HostProp_EndDate], 0);
  // Times go to the host as hour * 100 + minute. The start is rounded down to the half hour and
  // the end up: 9:05 becomes 900 and 10:20 becomes 1030.
  EXPECT_EQ(m_log.props[HostProp_StartTime], 900);
  EXPECT_EQ(m_log.props[HostProp_EndTime], 1030);
  EXPECT_EQ(m_log.props[HostProp_WindowWidth], 0);
}

TEST_F(TolvenWindow, AnotherConnectionsScheduleReachesTheTimeBarOnce) {
  const int32_t first = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  // Lies on the next day: it must not be on the bar at first and is the one block there after the
  // move.
  PutDay(CPIMTime(2025, 6, 16, 9, 0, 0), CPIMTime(2025, 6, 16, 10, 0, 0), "翌日");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(BarIds(view), std::vector<int32_t>{first});

  int32_t added = 0;
  {
    // A second connection stands for another program, so the window can learn of the record only
    // by the notice.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_TRUE(other.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    ASSERT_TRUE(other.SetStartTime(CPIMTime(2025, 6, 15, 14, 0, 0), 2));
    ASSERT_TRUE(other.SetEndTime(CPIMTime(2025, 6, 15, 15, 0, 0), 2));
    ASSERT_TRUE(other.SetMemo(Utf8ToCp932("来客")));
    ASSERT_EQ(other.PutTip(m_db, FUKURO_DAYSCHEDULE, &added), KIT_OK);
    // The folder is closed first, so the write is complete before the change is announced.
    ASSERT_EQ(lock.Close(), KIT_OK);
    other.BeginAdviseData();
  }
  // The notice is handled some time after the write, so the test waits for the second block and
  // does not check at once.
  EXPECT_TRUE(WaitFor([&] { return BarIds(view).size() == 2; }));
  EXPECT_EQ(BarIds(view), (std::vector<int32_t>{first, added}));
  EXPECT_EQ(Entries(view), (std::vector<std::string>{"会議", "来客"}));

  // Moving on shows the other day's entries.
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_NextDay));
  EXPECT_EQ(BarIds(view).size(), 1u);
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_Refresh));
  EXPECT_EQ(BarIds(view).size(), 1u);
  // The user's refresh is told to the host once; the move to the next day before it was not told
  // this way.
  EXPECT_EQ(Count(HostMethod_Notify), 1);
  // The host's refresh reloads without asking the host again.
  Fire(view, HostEvent_Refresh, {});
  EXPECT_EQ(Count(HostMethod_Notify), 1);
}

TEST_F(TolvenWindow, SecretEntriesLeaveTheTimeBarInSecretMode) {
  const int32_t open = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  PutDay(CPIMTime(2025, 6, 15, 11, 0, 0), CPIMTime(2025, 6, 15, 12, 0, 0), "秘密", 1);
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(BarIds(view).size(), 2u);
  EXPECT_EQ(Entries(view), (std::vector<std::string>{"会議", "秘密"}));
  // The event carries no arguments, so the window has to ask the host for the mode. The new value
  // must be there before the event is fired.
  m_log.secretModes[m_db] = 1;
  Fire(view, HostEvent_SecretModeChange, {});
  EXPECT_EQ(view->SecretMode(), 1);
  EXPECT_EQ(BarIds(view), std::vector<int32_t>{open});
  EXPECT_EQ(Entries(view), std::vector<std::string>{"会議"});
  // A change of the time display sets the entries up again, secret mode kept.
  Fire(view, HostEvent_TimeModeChange, {});
  EXPECT_EQ(Entries(view), std::vector<std::string>{"会議"});
  EXPECT_EQ(BarIds(view), std::vector<int32_t>{open});
}

// Another program deleted an entry the day still shows: a double click on
// it says so, asks the host for nothing, and the entry leaves the day.
TEST_F(TolvenWindow, AnEntryAnotherProgramDeletedOpensNothingAndLeaves) {
  const int32_t gone = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  PutDay(CPIMTime(2025, 6, 15, 13, 0, 0), CPIMTime(2025, 6, 15, 14, 0, 0), "来客");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FrameOf(view)));
  ASSERT_EQ(Entries(view), (std::vector<std::string>{"会議", "来客"}));
  // No events are handled between this removal and the click, so the row is still in the list when
  // it is clicked.
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  CPIMDailySpec* row = nullptr;
  for (CTolvenEntryRow* r : view->EntryList()->Rows())
    if (static_cast<CPIMDailySpec*>(r)->RecordId() == gone) row = static_cast<CPIMDailySpec*>(r);
  ASSERT_NE(row, nullptr);
  QString why;
  // The row is not used after this click: the entry leaves the list, and the pointer may be stale
  // from then on.
  ASSERT_TRUE(userway::DoubleClick(row, QPoint(20, row->height() / 2), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  EXPECT_TRUE(m_log.opened.empty());
  // The entry goes with a later event, not within the click, hence the wait.
  EXPECT_TRUE(WaitFor([&] { return Entries(view) == std::vector<std::string>{"来客"}; }));
}

// The next day's schedules, whose read meets an I/O error at its first statement as the window moves there
// (表示 → 翌日): the window says so (785) once; back a day and forth again, the day shows its schedules. (The
// day showed none without a word.)
TEST_F(TolvenWindow, ADayWhoseSchedulesCannotBeReadSaysSoAndIsReadAgain) {
  PutDay(CPIMTime(2025, 6, 16, 9, 0, 0), CPIMTime(2025, 6, 16, 10, 0, 0), "会議");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ShownDate(), CPIMTime(2025, 6, 15, 0, 0, 0));
  // Lets the hook arm the fault for the first read only; later reads in the same move go through.
  // It also shows at the end that the hook was called at all.
  bool armed = false;
  CPIMDailyWindow::SetReadHook([&armed] {
    if (!armed) SqlFaults::FailStatement(1);  // the next statement is the day's read
    armed = true;
  });
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_NextDay, &why)) << why.toStdString();
  // The hook is static and refers to a local of this test, so it has to be taken out before the
  // test ends.
  CPIMDailyWindow::SetReadHook(nullptr);
  SqlFaults::Clear();
  EXPECT_TRUE(armed);
  // The window has moved although the read failed: the date is the new one, and only the schedules
  // are lacking.
  EXPECT_EQ(view->ShownDate(), CPIMTime(2025, 6, 16, 0, 0, 0));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));

  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_PreviousDay, &why)) << why.toStdString();
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_NextDay, &why)) << why.toStdString();
  EXPECT_EQ(Entries(view), std::vector<std::string>{"会議"});
  // Still the one box from the failed read; the two good moves add none.
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
}

// 表示 → 翌日 onto a holiday with a period schedule, each statement of the move failing in turn: the period
// strip shows the day's period and holiday, or the window says so (785); 更新 then shows both with no other word.
// (The strip took a read that failed for the end of the day's periods and showed it empty, or without its
// holiday, and said nothing.)
TEST_F(TolvenWindow, APeriodStripThatCannotBeReadIsSaidAndReadAgain) {
  const CPIMTime holiday(2027, 2, 23, 0, 0, 0);
  // The period covers the day before the holiday and the day after it, so the move lands on a day
  // with both a stored period and a holiday.
  PutPeriod(CPIMTime(2027, 2, 22, 0, 0, 0), CPIMTime(2027, 2, 24, 0, 0, 0), "出張");
  GetPartsApp()->SetCurrentDate(CPIMTime(2027, 2, 22, 0, 0, 0));
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  // The strip may still be loading when the command returns, so each step waits for it before
  // anything is compared.
  const auto settled = [view] { return WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000); };
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_NextDay, &why)) << why.toStdString();
  ASSERT_TRUE(settled());
  // A first pass without a fault gives the full content that the later ones are measured by. It is
  // sorted because the order of period and holiday does not matter here.
  std::vector<std::string> whole = Periods(view);
  std::sort(whole.begin(), whole.end());
  ASSERT_EQ(whole, (std::vector<std::string>{"出張", "天皇誕生日"}));
  const auto shown = [&] {
    std::vector<std::string> out = Periods(view);
    std::sort(out.begin(), out.end());
    return out;
  };
  bool said = false;
  // Pass n makes statement n of the move fail. The number of statements is not known beforehand,
  // so the loop goes on until a pass has run fewer than n: the fault was then not met, and each
  // statement has had its turn.
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 300) << "no end to the statements";
    // The step back comes before the fault is armed, so only the move onto the holiday is
    // disturbed.
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_PreviousDay, &why)) << why.toStdString();
    ASSERT_TRUE(settled());
    m_boxes.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_NextDay, &why)) << why.toStdString();
    ASSERT_TRUE(settled());
    // Taken before Clear, which starts the count afresh; the end of the loop depends on this
    // number.
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    ASSERT_EQ(view->ShownDate(), holiday);
    for (const std::string& box : m_boxes) EXPECT_EQ(box, "785");
    // A statement may fail without the strip losing anything, so a box is demanded only when a
    // part is lacking.
    if (shown() != whole) {
      EXPECT_FALSE(m_boxes.empty()) << "a part shown as whole";
      said = true;
    }
    m_boxes.clear();
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_Refresh, &why)) << why.toStdString();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown(), whole);
    EXPECT_TRUE(m_boxes.empty());
    // After a failed check the loop ends as well, or the same failure could be reported again in
    // pass after pass.
    if (ran < n || HasFailure()) break;
  }
  // At least one pass must have lost a part and told of it; otherwise the faults never met the
  // strip's reads and the test has shown nothing.
  EXPECT_TRUE(said);
}

// Another program changes one of the day's two schedules, and the change's notice is handled with each of its
// statements failing in turn: the day keeps both schedules, the changed one as changed or, said (785), as it
// was; 更新 then shows the change. (A changed schedule whose read failed left the day, without a word.)
TEST_F(TolvenWindow, AChangedScheduleWhoseReadFailsStaysInTheDayAndIsSaid) {
  const int32_t changed = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議0");
  PutDay(CPIMTime(2025, 6, 15, 13, 0, 0), CPIMTime(2025, 6, 15, 14, 0, 0), "来客");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Entries(view), (std::vector<std::string>{"会議0", "来客"}));
  // One connection serves all the passes and plays the other program throughout.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  bool said = false;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 300) << "no end to the statements";
    // Each pass writes a new text, so the old state and the new one can be told apart: pass 1
    // turns 会議0 into 会議1, pass 2 turns that into 会議2. The refresh at the end of a pass makes its
    // new text the old one of the next.
    const std::string before = "会議" + std::to_string(n - 1), after = "会議" + std::to_string(n);
    {
      CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
      // The record is read before its memo is set, so its times and other fields are written back
      // unchanged.
      ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, changed), KIT_OK);
      ASSERT_TRUE(other.SetMemo(Utf8ToCp932(after)));
      int32_t id = changed;
      ASSERT_EQ(other.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
      ASSERT_EQ(lock.Close(), KIT_OK);
    }
    other.BeginAdviseData();
    m_boxes.clear();
    SqlFaults::Clear();
    // Armed after the other program's write and announcement, so the statements counted are those
    // of the window handling the notice and not those of the write.
    SqlFaults::FailStatement(n);
    ASSERT_TRUE(korvtest::DrainPosted());
    // The period strip may also load again after the notice. Its statements belong to the count,
    // so the test waits until it has finished.
    ASSERT_TRUE(WaitFor([view] { return !view->PeriodStrip()->Loading(); }, 60000));
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    for (const std::string& box : m_boxes) EXPECT_EQ(box, "785");
    const std::vector<std::string> shown = Entries(view);
    // Two outcomes are allowed: the new text, or the old one together with a box. An entry that is
    // gone fails in both.
    if (shown != std::vector<std::string>{after, "来客"}) {
      EXPECT_EQ(shown, (std::vector<std::string>{before, "来客"})) << "the day keeps what it showed";
      EXPECT_FALSE(m_boxes.empty()) << "a part shown as whole";
      said = true;
    }
    m_boxes.clear();
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_Refresh, &why)) << why.toStdString();
    EXPECT_EQ(Entries(view), (std::vector<std::string>{after, "来客"}));
    EXPECT_TRUE(m_boxes.empty());
    // Ends once a pass has run fewer than n statements, since no statement was left to fail, or as
    // soon as a check has failed.
    if (ran < n || HasFailure()) break;
  }
  EXPECT_TRUE(said);
}

TEST_F(TolvenWindow, OpenRequestsGoToTheWindowOfEachKindGroup) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  // Kind and ID at the same index belong together. No record is stored yet, so the four windows
  // are chosen by kind alone. The third pair, 0x600 with ID 13, opens nothing, which leaves 11,
  // 12, 14 and 15.
  view->OpenRecords({0x101, 0x201, 0x600, 0x300, 0x500}, CSelectTips{11, 12, 13, 14, 15});
  ASSERT_EQ(m_log.opened.size(), 4u);
  const std::pair<int32_t, uint32_t> expected[] = {
      {WindowKind_Plan, 11}, {WindowKind_ScheduleEntry, 12}, {WindowKind_ActionItem, 14}, {WindowKind_Memo, 15}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m_log.opened[i].kind, expected[i].first);
    EXPECT_EQ(m_log.opened[i].ids, std::vector<uint32_t>{expected[i].second});
  }

  // A document opens with its own file's path; one naming a file outside
  // the document folder opens nothing.
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  std::filesystem::create_directories(Cp932ToUtf8(folder));
  std::ofstream(Cp932ToUtf8(folder) + "/plan.txt") << "plan";
  const auto putDoc = [&](const std::string& name) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    // The ID 0 makes PutTip store a new record; m_obj may still hold the ID of the one before.
    m_obj.SetTipID(0);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(name));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id), KIT_OK);
    return static_cast<uint32_t>(id);
  };
  const uint32_t outside = putDoc("..\\secret.txt"), doc = putDoc("plan.txt");
  m_log.opened.clear();
  // The document that opens nothing comes first, so the check also shows that the one after it is
  // still opened.
  view->OpenRecords({TIPFLAG_DOCUMENT, TIPFLAG_DOCUMENT}, CSelectTips{outside, doc});
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_DocumentList);
  EXPECT_EQ(m_log.opened[0].ids, std::vector<uint32_t>{doc});
  EXPECT_TRUE(Cp932ToUtf8(m_log.documentPath).ends_with("/plan.txt")) << m_log.documentPath;

  m_log.opened.clear();
  // With neither a start nor an end given, the day shown becomes the start date.
  view->AskNewRecord(FUKURO_ACTION, nullptr, nullptr);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_ActionItem);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20250615);
}

TEST_F(TolvenWindow, SearchAndSendReachTheHost) {
  PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_Search));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Search);
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 6);

  // A fresh profile: line info 1, target 0: only the one-day items.
  OpenMenus(view);
  EXPECT_TRUE(FrameOf(view)->IsCommandEnabled(DayCmd_SendWeekOneDay));
  EXPECT_FALSE(FrameOf(view)->IsCommandEnabled(DayCmd_SendWeekPeriod));
  EXPECT_FALSE(FrameOf(view)->IsCommandEnabled(DayCmd_SendDayBoth));
  // The day holds one schedule, so the send has something to collect, and it reaches the host
  // once.
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_SendDayOneDay));
  EXPECT_EQ(Count(HostMethod_SendToOrganizer), 1);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TolvenWindow, ImportAndExportOpenTheWizardsAndACancelledImportReloadsNothing) {
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  for (const auto& [command, title] : {std::pair{DayCmd_Export, "Korvastel ｴｸｽﾎﾟｰﾄ"}, std::pair{DayCmd_Import, "Korvastel ｲﾝﾎﾟｰﾄ"}}) {
    QString shown;
    // Set up before the command, because the wizard runs an event loop of its own and RunCommand
    // returns only when it is closed. The timer fires inside that loop, notes the title and
    // cancels the wizard.
    QTimer::singleShot(0, [&shown] {
      if (auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
        shown = wizard->windowTitle();
        wizard->reject();
      }
    });
    EXPECT_TRUE(FrameOf(view)->RunCommand(command));
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(title))) << shown.toStdString();
  }
  // Each wizard sets the host's state to 0 before it shows and back to 1 after it, also when it is
  // cancelled: two wizards give two pairs.
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1}));
  EXPECT_EQ(Count(HostMethod_Notify), 0) << "nothing imported: no refresh";
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TolvenWindow, AnotherDatabaseOpensItsOwnOneDayWindow) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  // The choice is arranged beforehand, since the command does not return until a database has been
  // chosen.
  ChooseInNextDatabaseChoice(second);
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_OtherDatabase));
  ASSERT_EQ(m_log.opened.size(), 1u);
  // The window asks the host to open another window on the chosen database.
  EXPECT_EQ(m_log.opened[0].method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened[0].db, second);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_OneDay);
}

TEST_F(TolvenWindow, PrintingTheDayEndsInAPdf) {
  PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  const std::string pdf = korvtest::TestDir() + "/day.pdf";
  // Answers the print dialog with the PDF file and counts the dialogs and warnings, so it has to
  // exist before the command runs.
  printtest::CPdfChoice choice(pdf);
  // The log may already hold states from opening the window, so the two that printing adds are
  // looked up from this index on.
  const size_t states = m_log.uiStates.size();
  EXPECT_TRUE(FrameOf(view)->RunCommand(DayCmd_PrintDay));
  EXPECT_EQ(choice.dialogs, 1);
  EXPECT_TRUE(choice.warnings.empty());
  EXPECT_GE(printtest::PdfPages(QString::fromStdString(pdf)), 1);
  ASSERT_EQ(m_log.uiStates.size(), states + 2);
  // The host's state is 0 during printing and 1 again afterwards, as with the wizards.
  EXPECT_EQ(m_log.uiStates[states], 0);
  EXPECT_EQ(m_log.uiStates[states + 1], 1);
}

}  // namespace
}  // namespace tolventest
