// Every menu command of the one-day window chosen once from its menu bar,
// as a person does, with what it must do to the window, the host and the
// database; and each key of the window pressed once.
#include "ClockScope.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "PIMBikouWindow.h"
#include "PIMDailySpec.h"
#include "PIMDailyWindow.h"
#include "PIMList.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "TestEnv.h"
#include "TolvenCommands.h"
#include "TolvenEntryRow.h"
#include "TolvenFrame.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QApplication>
#include <QKeySequence>
#include <QListWidgetItem>
#include <QMainWindow>
#include <QPointer>
#include <QSizeF>
#include <QWizard>

#include <algorithm>
#include <memory>

namespace tolventest {
namespace {

// Opens the one-day window on a small fixed day, works it through its menu and keyboard, and
// compares the outcome with three places: the view's own state, the host calls and window requests
// the fixture logs, and the records in the database. SetUp writes the records and the current date
// first, because the window is opened afterwards by Open and takes its day from there. The helpers
// turn rows, host requests and printed files into values a check can compare. Within a test one
// window stays open from step to step, so a step starts from the state the steps before it left
// behind.
class TolvenCommandTable : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  void SetUp() override {
    // The base set-up comes first: the calls below need its database and application object.
    ModuleWindows::SetUp();
    GetPartsApp()->SetCurrentDate(m_day);
    // The organizer link set up for a model that takes single schedules.
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
    GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
    m_meeting = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "会議");
    m_visit = PutDay(CPIMTime(2025, 6, 15, 14, 0, 0), CPIMTime(2025, 6, 15, 15, 0, 0), "来客");
    // The period covers the 14th to the 16th, so it also lies on the day after m_day. Entries is
    // still expected to be empty there, which shows that period schedules stay out of the entry
    // list.
    PutPeriod(CPIMTime(2025, 6, 14, 0, 0, 0), CPIMTime(2025, 6, 16, 0, 0, 0), "出張");
    PutAction("請求書", CPIMTime(2025, 6, 1, 0, 0, 0), &m_day);
    // One remarks record links to both schedules. LinksOf(m_remarks) later tells whether a link
    // was dropped, separately from whether the schedule itself still exists.
    m_remarks = PutRemarks(m_day, CSelectTips{static_cast<uint32_t>(m_meeting), static_cast<uint32_t>(m_visit)});
    // Inside the test screen.
    m_log.props[HostProp_WindowLeft] = 20;
    m_log.props[HostProp_WindowTop] = 20;
  }
  void TearDown() override {
    // Released before the base tears down; left to the member's own destruction, it would outlive
    // the base's TearDown.
    m_pdf.reset();
    ModuleWindows::TearDown();
  }
  CCommandFrame* Open() { return Keep(NewOneDayFrame()); }
  // Looks at the newest host request only. An empty ids accepts whatever records it names;
  // otherwise the list must match exactly, order included.
  bool LastOpened(int32_t db, int32_t kind, std::vector<uint32_t> ids = {}) const {
    if (m_log.opened.empty()) return false;
    const korvtest::CHostWindowRequest& r = m_log.opened.back();
    return r.db == db && r.kind == kind && (ids.empty() || r.ids == ids);
  }
  // The remarks row showing id, clicked as a person does.
  static void ClickRemark(CTolvenView* v, int32_t id) { ClickRowOf(v->RemarksPane()->List(), id); }
  static std::vector<std::string> Entries(CTolvenView* v) {
    std::vector<std::string> out;
    for (CTolvenEntryRow* row : v->EntryList()->Rows()) {
      // static_cast makes no run-time check, so this relies on the rows of the entry list being
      // CPIMDailySpec objects.
      auto* rowWidget = static_cast<CPIMDailySpec*>(row);
      // Rows with record id 0 show no record and are skipped. The text is held in code page 932
      // and converted, so that it compares with the UTF-8 literals of the tests.
      if (rowWidget->RecordId() != 0) out.push_back(Cp932ToUtf8(rowWidget->Text()));
    }
    return out;
  }
  void PrintTo(const char* name) {
    m_pdfPath = korvtest::TestDir() + "/" + name + ".pdf";
    m_pdf.reset();  // the answer before lets go of the print services first
    // Without the reset above, the new choice would be built before the assignment destroyed the
    // old one, and the two would overlap.
    m_pdf = std::make_unique<printtest::CPdfChoice>(m_pdfPath);
  }
  // One page, upright or lying as the layout is drawn.
  bool PrintedOnePage(bool landscape) {
    const std::vector<QSizeF> pages = printtest::PdfPageSizes(QString::fromStdString(m_pdfPath));
    // Exactly one page is required. Lying means wider than high, so a square page would count as
    // upright.
    return pages.size() == 1 && (pages[0].width() > pages[0].height()) == landscape;
  }

  CPIMTime m_day = CPIMTime(2025, 6, 15, 0, 0, 0);  // a Sunday
  int32_t m_meeting = 0, m_visit = 0, m_remarks = 0;
  std::unique_ptr<printtest::CPdfChoice> m_pdf;
  std::string m_pdfPath;
};

TEST_F(TolvenCommandTable, EveryOneDayCommandWorksFromTheMenu) {
  // Today is one day, whenever the test runs: 2027-02-03 10:00 JST.
  korvtest::CClockScope clock("JST-9", 1801616400);
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CCommandFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CTolvenView* v = OneDayViewOf(frame);
  CPIMList* remarks = v->RemarksPane()->List();
  ASSERT_EQ(remarks->count(), 2);
  int sends = 0, dates = 0;
  size_t boxes = 0;
  int32_t late = 0;
  // Run as a case's preparation, just before the command, so that the check afterwards measures
  // that command alone and not the sends before it.
  const auto countSends = [&] {
    sends = Calls(HostMethod_SendToOrganizer);
    boxes = m_boxes.size();
  };
  // Sent without a word.
  const auto sent = [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1 && m_boxes.size() == boxes; };
  const auto countDates = [&] { dates = Calls(HostMethod_SelectDate); };
  // Needs exactly one date call to the host since countDates: a move that tells the host nothing
  // fails, and so does one that tells it twice.
  const auto shows = [&](int y, int m, int d) {
    return v->ShownDate() == CPIMTime(y, m, d, 0, 0, 0) && Calls(HostMethod_SelectDate) == dates + 1;
  };
  const auto exportWizard = [this] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); };
  // The order matters. Opening a remark needs both links still there, the previous-day case undoes
  // the next-day case, and the remarks come back into view before their display modes are tried.
  // Refresh adds its schedule straight to the database, so the third entry can only come from
  // reading the day again. Today comes last because it leaves the day that holds the records. The
  // lambdas capture locals by reference and so see the values current when they run.
  const std::vector<userway::CCommandCase> cases = {
      {DayCmd_OtherDatabase, "opens the one-day window of the database chosen",
       [&] { ChooseInNextDatabaseChoice(second); }, [&] { return LastOpened(second, WindowKind_OneDay); }},
      {DayCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {DayCmd_Export, "starts the export wizard", [&] { CancelNextWizard(); }, exportWizard},
      {DayCmd_PrintScreen, "prints the window", [&] { PrintTo("screen"); }, [&] { return PrintedOnePage(false); }},
      {DayCmd_PrintDay, "prints the day's schedules", [&] { PrintTo("day"); }, [&] { return PrintedOnePage(false); }},
      {DayCmd_PrintWeek, "prints the week's schedules", [&] { PrintTo("week"); }, [&] { return PrintedOnePage(true); }},
      {DayCmd_PrintMonth, "prints the month's schedules", [&] { PrintTo("month"); },
       [&] { return PrintedOnePage(true); }},
      {DayCmd_OpenRemarks, "opens the selected remark's record", [&] { ClickRemark(v, m_meeting); },
       [&] { return LastOpened(m_db, WindowKind_ScheduleEntry, {uint32_t(m_meeting)}); }},
      {DayCmd_RemoveRemarks, "takes the selected remark off the day after asking",
       [&] { ClickRemark(v, m_visit); },
       [&] {
         // Only the link goes: of the two linked ids the meeting's remains, while the visit's
         // schedule must still exist.
         return LinksOf(m_remarks) == std::vector<uint32_t>{uint32_t(m_meeting)} && !m_boxes.empty() &&
                m_boxes.back() == "859" && remarks->count() == 1 && Exists(m_visit);
       }},
      {DayCmd_Search, "opens the search for schedules and action items", {},
       [&] { return LastOpened(m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 6; }},
      {DayCmd_NextDay, "shows the next day", countDates, [&] { return shows(2025, 6, 16) && Entries(v).empty(); }},
      {DayCmd_PreviousDay, "shows the day before", countDates,
       [&] { return shows(2025, 6, 15) && Entries(v) == std::vector<std::string>{"会議", "来客"}; }},
      {DayCmd_ViewRemarks, "shows the remarks alone", {},
       [&] {
         return v->ViewMode() == 2 && v->Layout().actions.Height() == 0 && v->Layout().remarks.Height() > 0 &&
                Checked(frame, DayCmd_ViewRemarks);
       }},
      {DayCmd_ViewActions, "shows the action list alone", {},
       [&] {
         // With the remarks hidden, the commands for their display style have nothing to act on,
         // so the list style is expected to be greyed.
         return v->ViewMode() == 3 && v->Layout().remarks.Height() == 0 && Checked(frame, DayCmd_ViewActions) &&
                Greyed(frame, DayCmd_DisplayList);
       }},
      {DayCmd_ViewBoth, "shows remarks and action list", {},
       [&] {
         return v->ViewMode() == 1 && v->Layout().remarks.Height() > 0 && v->Layout().actions.Height() > 0 &&
                Checked(frame, DayCmd_ViewBoth);
       }},
      {DayCmd_DisplayMedium, "shows the remarks as medium thumbnails", {},
       [&] {
         return v->DisplayMode() == 100 && remarks->GetViewStyle() == 100 && Checked(frame, DayCmd_DisplayMedium);
       }},
      {DayCmd_DisplaySmall, "shows the remarks as small thumbnails", {},
       [&] { return v->DisplayMode() == 0 && remarks->GetViewStyle() == 0 && Checked(frame, DayCmd_DisplaySmall); }},
      {DayCmd_DisplayList, "shows the remarks as a list", {},
       [&] { return v->DisplayMode() == 1 && remarks->GetViewStyle() == 1 && Checked(frame, DayCmd_DisplayList); }},
      {DayCmd_Refresh, "reads the day again",
       [&] { late = PutDay(CPIMTime(2025, 6, 15, 18, 0, 0), CPIMTime(2025, 6, 15, 19, 0, 0), "夕食"); },
       [&] { return Entries(v) == std::vector<std::string>{"会議", "来客", "夕食"}; }},
      {DayCmd_SendDayOneDay, "sends the day's one-day schedules", countSends, sent},
      {DayCmd_SendDayPeriod, "sends the day's period schedules", countSends, sent},
      {DayCmd_SendWeekOneDay, "sends the week's one-day schedules", countSends, sent},
      {DayCmd_SendWeekPeriod, "sends the week's period schedules", countSends, sent},
      {DayCmd_SendMonthOneDay, "sends the month's one-day schedules", countSends, sent},
      {DayCmd_SendMonthPeriod, "sends the month's period schedules", countSends, sent},
      {DayCmd_Today, "shows today", countDates, [&] { return shows(2027, 2, 3); }},
  };
  userway::ExpectCommandsWork(frame, cases);
  // Stays 0 unless the preparation of the refresh case ran and got a record id.
  EXPECT_NE(late, 0);
  // The organizer models take one kind of schedule per send: the "both"
  // items stay greyed; help has no viewer on this platform.
  for (UINT id : {DayCmd_SendDayBoth, DayCmd_SendWeekBoth, DayCmd_SendMonthBoth, DayCmd_Help})
    EXPECT_TRUE(Greyed(frame, id)) << id;

  // The layout chosen is what the database holds once the window closes.
  QPointer<QWidget> shown = frame;
  frame->close();
  QApplication::processEvents();
  // QPointer turns null if the frame is deleted; a frame that is closed but not yet deleted must
  // at least be hidden.
  EXPECT_TRUE(shown.isNull() || !shown->isVisible());
  // A database object of its own reads the stored values, not what the window's object may still
  // hold.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int32_t view = 0, mode = 0;
  ASSERT_TRUE(other.Get1DayView(m_db, &view));
  ASSERT_TRUE(other.Get1DayMode(m_db, &mode));
  // Both values come from the last choice in each group: DayCmd_ViewBoth gave view mode 1 and
  // DayCmd_DisplayList gave display mode 1.
  EXPECT_EQ(view, 1);
  EXPECT_EQ(mode, 1);
}

TEST_F(TolvenCommandTable, EveryKeyOfTheOneDayWindowWorks) {
  CCommandFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CTolvenView* v = OneDayViewOf(frame);
  CPIMList* remarks = v->RemarksPane()->List();
  ASSERT_EQ(remarks->count(), 2);
  // Reports a key that could not be pressed, with the reason, and lets the test go on.
  const auto press = [frame](QKeySequence keys) {
    QString why;
    EXPECT_TRUE(userway::PressKeys(frame, keys, &why)) << why.toStdString();
  };

  // The remarks list's own keys.
  ClickRemark(v, m_meeting);
  press(QKeySequence(Qt::Key_Return));
  EXPECT_TRUE(LastOpened(m_db, WindowKind_ScheduleEntry, {uint32_t(m_meeting)})) << "Return opens";
  // Answers No to the next question, so the first Delete tests the refusal.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  ClickRemark(v, m_visit);
  press(QKeySequence(Qt::Key_Delete));
  // Compares the whole list, so it also shows that Return raised no box before.
  EXPECT_EQ(m_boxes, std::vector<std::string>{"859"}) << "Delete asks";
  EXPECT_EQ(LinksOf(m_remarks).size(), 2u) << "and No keeps the remark";
  m_answer = nullptr;
  // Pressed without another click: the row must still be selected, and the list still have the
  // keyboard, after the refusal.
  press(QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(LinksOf(m_remarks), std::vector<uint32_t>{uint32_t(m_meeting)}) << "Yes takes it off";
  EXPECT_EQ(remarks->count(), 1);

  // The frame's keys.
  PutDay(CPIMTime(2025, 6, 15, 18, 0, 0), CPIMTime(2025, 6, 15, 19, 0, 0), "夕食");
  press(QKeySequence(Qt::Key_F5));
  // Taking the remark off left its schedule in place, so the two first entries and the new one
  // make 3.
  EXPECT_TRUE(WaitFor([v] { return Entries(v).size() == 3; })) << "F5 reads the day again";
  // Help has no viewer; the editing, pane and Escape keys have no handler
  // in this window: each does nothing and says nothing, and the window stays.
  const size_t boxes = m_boxes.size(), opened = m_log.opened.size();
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F6)}) {
    press(keys);
    EXPECT_EQ(m_boxes.size(), boxes) << keys.toString().toStdString();
    EXPECT_EQ(m_log.opened.size(), opened) << keys.toString().toStdString();
    EXPECT_TRUE(frame->isVisible()) << keys.toString().toStdString();
  }
  EXPECT_EQ(v->ShownDate(), m_day);
}

}  // namespace
}  // namespace tolventest
