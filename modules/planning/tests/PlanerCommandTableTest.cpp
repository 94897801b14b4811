// Every command of the planning window's two menu bars (the plan pane's and
// the picture pane's) chosen once from the menu as a person does, with what
// it must do to the window, the host and the database; and the window's own
// keys pressed once.
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "PIMDocMonth.h"
#include "PIMPeriodSchedulePage.h"
#include "PIMPictureList.h"
#include "PIMPlanPage.h"
#include "PIMToolBar.h"
#include "PlanerCommands.h"
#include "PlanerWindowFixture.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "ViewMDIFrame.h"
#include "WhenModal.h"
#include "PostedDrain.h"

#include <QListWidget>
#include <QPointer>
#include <QToolButton>
#include <QWizard>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace planningtest {
namespace {

using korvtest::WhenModal;

// The host as the tests see it, and the ids each send handed it.
class CSendSeeingHost : public korvtest::CModuleTestHost {
 public:
  // Keeps a reference to the caller's vector, so that vector must outlive the host. The fixture
  // owns it, and its lists can still be read when the window has let go of its host.
  CSendSeeingHost(korvtest::CHostLog& log, std::vector<std::vector<uint32_t>>& sent)
      : CModuleTestHost(log), m_sent(sent) {}
  // Notes the ids first and then hands the call on to the base host unchanged. A call with p zero
  // still adds an entry, an empty one, so the number of lists matches the number of calls.
  int32_t SendToOrganizer(int32_t db, intptr_t p) override {
    std::vector<uint32_t> ids;
    // p is the address of a CSelectTips carried as an integer, so it has to be cast back to
    // exactly that type. The ids are copied out here because the list belongs to the caller.
    if (p)
      for (uint32_t id : *reinterpret_cast<const CSelectTips*>(p)) ids.push_back(id);
    // The order in which the window hands over the ids is not part of what is tested. Sorted here
    // and in SentOnce, {9, 4} and {4, 9} compare as equal.
    std::sort(ids.begin(), ids.end());
    m_sent.push_back(ids);
    return CModuleTestHost::SendToOrganizer(db, p);
  }

 private:
  std::vector<std::vector<uint32_t>>& m_sent;
};

// Runs the commands against a host that records what it is sent. A check reads the window itself,
// the host's log with its properties, or m_sent. The log, the properties and m_sent pile up over a
// whole test, so a check must tell the latest call from earlier ones.
class PlanerCommandTable : public PlanerWindow {
 protected:
  void SetUp() override {
    PlanerWindow::SetUp();
    // The factory has to be in place before a test calls Open, as the window's host is to come
    // from it. It captures the fixture, and every host it makes writes to the same m_log and
    // m_sent.
    SetHostControlFactory([this](IHostEventTarget*) { return std::make_unique<CSendSeeingHost>(m_log, m_sent); });
    // The test screen is 800 pixels wide: the window stays inside it.
    m_log.props[HostProp_WindowWidth] = 780;
    m_log.props[HostProp_WindowHeight] = 580;
    // An organizer link over the cable, so that the sends are offered.
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
    GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  }
  // The PDF choice goes before the base takes the window's surroundings down. Both CommProp values
  // are put back to 0 whatever the test left there, for the plan bar test changes Target from 3 to
  // 5 on its way.
  void TearDown() override {
    m_pdf.reset();
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
    GetPartsApp()->WriteProfileInt("CommProp", "LineType", 0);
    PlanerWindow::TearDown();
  }

  // A new record window of the kind, asked for with these dates.
  bool AskedNew(int32_t kind, int32_t start, int32_t end) {
    // Dates are compared in their long form, year, month and day in one number: 6 May 2026 is
    // 20260506. An end of 0 stands for a one-day schedule, while a period of one day has start and
    // end alike. The properties keep their values until overwritten, so ask right after the
    // command.
    return LastOpened(HostMethod_NewRecordWindow, m_db, kind) && m_log.props[HostProp_StartDate] == start &&
           m_log.props[HostProp_EndDate] == end;
  }
  // The total since the test began, not since the last command. SentOnce therefore compares it
  // with m_sendsBefore.
  int Sends() const { return Calls(HostMethod_SendToOrganizer); }
  // Call it before the print command. The path comes from the name, so each print of a test needs
  // a name of its own: a PDF left by an earlier case could otherwise pass for the new one.
  void PrintTo(const char* name) {
    m_pdfPath = korvtest::TestDir() + "/" + name + ".pdf";
    // Without this the assignment below would build the new choice while the old one still lives,
    // and destroy the old one last.
    m_pdf.reset();
    m_pdf = std::make_unique<CPdfChoice>(m_pdfPath);
  }
  // False when PrintTo was not called, when the print gave a warning, or when the file has no
  // page. The choice must still be alive here, since the warnings are read from it.
  bool Printed() {
    return m_pdf && m_pdf->warnings.empty() && printtest::PdfPages(QString::fromStdString(m_pdfPath)) >= 1;
  }
  // The plan choice answered with the first plan, by a double click.
  static void ChooseFirstPlanWhenAsked() {
    // This sets up the answer and returns at once. It has to come before the command, because the
    // command does not return while the modal choice is open.
    WhenModal<CPlanPrintSelectDialog>([](CPlanPrintSelectDialog* dialog) {
      QListWidget* list = dialog->List();
      korvtest::DrainPosted();  // what its showing posted (layout, focus) has been handled
      // An empty list or a double click that does not land cancels the choice. The command then
      // comes back and the case fails in its check, where an unanswered modal dialog would hold
      // the test up.
      if (list->count() == 0 ||
          !userway::DoubleClick(list->viewport(), list->visualItemRect(list->item(0)).center()))
        dialog->reject();
    });
  }
  // A mode button of the tool bar, pressed with the pointer.
  void ClickTool(UINT id) {
    // ASSERT_NE leaves this helper alone, not the test that called it: the test is marked as
    // failed and goes on with its next step.
    QToolButton* button = m_frame->ToolBar()->GetButton(id);
    ASSERT_NE(button, nullptr);
    QString why;
    EXPECT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }
  // True needs both a successful lookup and the check mark. An item that cannot be looked up
  // counts as not checked.
  bool Checked(UINT id) {
    bool enabled = false, on = false;
    return userway::MenuItemState(m_frame, id, &enabled, &on) && on;
  }
  // Here enabled starts as true and the lookup must succeed, so an item that cannot be looked up
  // does not pass as greyed.
  bool Greyed(UINT id) {
    bool enabled = true, on = false;
    return userway::MenuItemState(m_frame, id, &enabled, &on) && !enabled;
  }
  // Looks at the rows the page holds at this moment, not at the database. That is what lets a test
  // see a record stored but not yet read, and then see it appear after a refresh.
  bool PeriodShown(int32_t id) {
    for (CPIMPlanner* row : Pane()->PeriodPage()->Rows())
      if (HasItem(row, CPIMPlannerRow::kPeriod, id)) return true;
    return false;
  }
  // Looks at day 7 of the windows whose first shown day falls in May, the day the tests here pass
  // to PutPicture. A picture put on another day or month would not be found. A day without items
  // may come back as null.
  bool PictureShown(int32_t id) {
    for (CPIMPictureList* w : m_frame->PicturePane()->Page()->MonthWindows()) {
      if (w->FirstShown().GetMonth() != 5) continue;
      const CPIMDayItems* day = w->DayItems(7);
      if (day && std::find(day->ids.begin(), day->ids.end(), static_cast<uint32_t>(id)) != day->ids.end())
        return true;
    }
    return false;
  }
  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. When Create
  // fails the test is marked as failed and goes on with the id as it is, 0 if nothing was written
  // to it.
  int32_t SecondDatabase() {
    int32_t second = 0;
    std::string name = "second";
    EXPECT_EQ(m_obj.Create(name, &second), KIT_OK);
    return second;
  }

  // One send more than before, of these records.
  bool SentOnce(std::vector<int32_t> ids) {
    // The ids are taken by value and sorted like those the host noted. An empty list is a real
    // expectation: a send must have taken place, and it must have carried no record.
    std::vector<uint32_t> want(ids.begin(), ids.end());
    std::sort(want.begin(), want.end());
    // Exactly one more send is wanted: with 4 sends before, 5 passes, while 4 (nothing sent) and 6
    // (sent twice) fail. The emptiness test guards back().
    return Sends() == m_sendsBefore + 1 && !m_sent.empty() && m_sent.back() == want;
  }

  // One sorted list for each send, oldest first, filled by the host and not cleared between cases.
  std::vector<std::vector<uint32_t>> m_sent;
  // The value of Sends() just before the command under test. A case must set it in its preparing
  // step, or SentOnce measures from an older command.
  int m_sendsBefore = 0;
  // Lives from PrintTo until the next PrintTo or TearDown, past the end of the command, so that
  // Printed can still ask it for warnings.
  std::unique_ptr<CPdfChoice> m_pdf;
  std::string m_pdfPath;
};

// One window goes through all the cases in turn, each starting from what the last one left.
// Moving, adding or removing a case can change what later ones find, down to the settings checked
// at the close.
TEST_F(PlanerCommandTable, EveryPlanBarCommandWorksFromTheMenu) {
  // Gives the fixture's plan a detail plan inside its dates, 3 to 10 May, so that the detail view
  // and the detail print have something to show.
  PutDetail(m_folder, D(2026, 5, 4), D(2026, 5, 6), 0);
  const int32_t second = SecondDatabase();
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->ShownMenuBar(), 0);
  // Help has no viewer here.
  EXPECT_TRUE(Greyed(PlanerCmd_Help));
  // Set by the preparing step of the year back case and used again by the year ahead case: from
  // 2026 the first must reach 2025, the second 2026 again. The two must stay in this order.
  int yearStart = 0;
  // The id of the period schedule stored by the refresh case. The later period sends expect it
  // too, so they depend on that case having run.
  int32_t written = 0;
  const auto countSends = [&] { m_sendsBefore = Sends(); };
  // Each case holds the command, words for the failure message, a step that runs before the
  // command (may be empty) and the check that runs after it. The lambdas capture this function's
  // locals by reference, so the table must be used within it.
  const std::vector<userway::CCommandCase> cases = {
      {PlanerCmd_PlansOnly, "shows the plans alone", {},
       [&] { return Pane()->DrawMode() == 102 && !Pane()->PeriodPage()->isVisible() && Checked(PlanerCmd_PlansOnly); }},
      {PlanerCmd_SchedulesOnly, "shows the schedules alone", {},
       [&] {
         // With the schedules alone there are no plans to view, so both plan views must be greyed.
         // The two view cases therefore cannot follow directly; the next case brings the plans
         // back first.
         return Pane()->DrawMode() == 103 && !Pane()->PlanPage()->isVisible() && Checked(PlanerCmd_SchedulesOnly) &&
                Greyed(PlanerCmd_AllPlansView) && Greyed(PlanerCmd_DetailPlansView);
       }},
      {PlanerCmd_PlansAndSchedules, "shows plans and schedules", {},
       [&] {
         // Leaves draw mode 101 behind, the value the close case at the end expects to find saved
         // as planDrawMode.
         return Pane()->DrawMode() == 101 && Pane()->PlanPage()->isVisible() && Pane()->PeriodPage()->isVisible() &&
                Checked(PlanerCmd_PlansAndSchedules);
       }},
      {PlanerCmd_DetailPlansView, "shows the detail plans of the plan chosen", [] { ChooseFirstPlanWhenAsked(); },
       [&] { return Pane()->PlanView() == 2; }},
      {PlanerCmd_AllPlansView, "shows every plan again", {}, [&] { return Pane()->PlanView() == 1; }},
      {PlanerCmd_PlanYearBack, "goes a year back", [&] { yearStart = Pane()->Axis().RangeStart().GetYear(); },
       [&] { return Pane()->Axis().RangeStart().GetYear() == yearStart - 1; }},
      {PlanerCmd_PlanYearAhead, "goes a year ahead", {},
       [&] { return Pane()->Axis().RangeStart().GetYear() == yearStart; }},
      {PlanerCmd_PlanRefresh, "reads the records again",
       [&] {
         // Stored behind the open window's back, as a period from 6 to 9 May. The check that it is
         // not shown yet proves that the command, and not some earlier reading, brings it in.
         const CPIMTime end = D(2026, 5, 9);
         written = PutSchedule(D(2026, 5, 6), &end);
         EXPECT_FALSE(PeriodShown(written)) << "shown before reading again";
       },
       [&] { return PeriodShown(written); }},
      {PlanerCmd_PlanToolBar, "hides the tool bar", {},
       [&] { return frame->ToolBar()->isHidden() && !Checked(PlanerCmd_PlanToolBar); }},
      {PlanerCmd_PlanToolBar, "shows the tool bar again", {},
       [&] { return !frame->ToolBar()->isHidden() && Checked(PlanerCmd_PlanToolBar); }},
      {PlanerCmd_ModeBoth, "shows both panes", {},
       [&] {
         // Both panes are visible but the plan pane stays the current one, so its menu bar, number
         // 0, must remain. The picture bar's own command for both panes ends with bar 1.
         return frame->WindowMode() == 3 && frame->PicturePlace()->isVisible() && Pane()->isVisible() &&
                frame->ShownMenuBar() == 0 && Checked(PlanerCmd_ModeBoth);
       }},
      {PlanerCmd_ModePlans, "shows the plan pane alone", {},
       [&] { return frame->WindowMode() == 1 && !frame->PicturePlace()->isVisible() && Checked(PlanerCmd_ModePlans); }},
      {PlanerCmd_PlanCalendar, "asks the host for the calendar", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Calendar); }},
      {PlanerCmd_PlanSecondWindow, "asks the host for a second planning window", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Planning); }},
      {PlanerCmd_PlanList, "asks the host for the plan list", {},
       [&] { return LastOpened(HostMethod_OpenListWindow, m_db, 18); }},
      {PlanerCmd_ScheduleList, "asks the host for the schedule list", {},
       [&] { return LastOpened(HostMethod_OpenListWindow, m_db, 8); }},
      {PlanerCmd_PlanSearch, "opens the search for plans and schedules", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 3; }},
      {PlanerCmd_NewPlan, "asks for a new plan on the current day", {}, [&] { return AskedNew(17, 20260506, 20260506); }},
      {PlanerCmd_NewDetailPlan, "asks for a new detail plan under the plan chosen", [] { ChooseFirstPlanWhenAsked(); },
       [&] { return AskedNew(20, 20260503, 20260510) && m_log.props[HostProp_ParentRecord] == m_plan; }},
      {PlanerCmd_NewMilestone, "asks for a new milestone under the plan chosen",
       [&] {
         // The detail plan case before this one left the same plan in the property. Cleared, it
         // can pass the check only if this command sets it again.
         m_log.props[HostProp_ParentRecord] = 0;
         ChooseFirstPlanWhenAsked();
       },
       [&] { return AskedNew(19, 20260503, 20260510) && m_log.props[HostProp_ParentRecord] == m_plan; }},
      {PlanerCmd_NewDaySchedule, "asks for a new one-day schedule", {}, [&] { return AskedNew(7, 20260506, 0); }},
      {PlanerCmd_NewPeriodSchedule, "asks for a new period schedule", {},
       [&] { return AskedNew(7, 20260506, 20260506); }},
      {PlanerCmd_PlanImport, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {PlanerCmd_PlanExport, "starts the export wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {PlanerCmd_PlanScreenPrint, "prints the window", [&] { PrintTo("plan screen"); }, [&] { return Printed(); }},
      {PlanerCmd_PrintPlans, "prints the month's plans", [&] { PrintTo("plans"); }, [&] { return Printed(); }},
      {PlanerCmd_PrintDetailPlan, "prints the detail plans of the plan chosen",
       [&] {
         // Two things must be ready before this one command: the PDF to print to and the answer to
         // the plan choice that comes up first.
         PrintTo("detail plans");
         ChooseFirstPlanWhenAsked();
       },
       [&] { return Printed(); }},
      {PlanerCmd_PrintDay, "prints the day's schedules", [&] { PrintTo("day"); }, [&] { return Printed(); }},
      {PlanerCmd_PrintWeek, "prints the week's schedules", [&] { PrintTo("week"); }, [&] { return Printed(); }},
      {PlanerCmd_PrintMonth, "prints the month's schedules", [&] { PrintTo("month"); }, [&] { return Printed(); }},
      {PlanerCmd_PlanOtherDatabase, "opens the planning window of the database chosen",
       [&] { ChooseInNextDatabaseChoice(second); },
       [&] { return LastOpened(HostMethod_OpenWindow, second, WindowKind_Planning); }},
      // The current day is Wednesday 6 May; the one-day schedule is on the
      // 7th, the periods run 4 to 8 and 6 to 9 May.
      {PlanerCmd_SendAllPlans, "sends every plan", countSends, [&] { return SentOnce({m_plan}); }},
      {PlanerCmd_SendDayOneDay, "sends the day's one-day schedules", countSends, [&] { return SentOnce({}); }},
      {PlanerCmd_SendDayPeriod, "sends the day's period schedules", countSends,
       [&] { return SentOnce({m_period, written}); }},
      {PlanerCmd_SendWeekOneDay, "sends the week's one-day schedules", countSends, [&] { return SentOnce({m_day}); }},
      {PlanerCmd_SendWeekPeriod, "sends the week's period schedules", countSends,
       [&] { return SentOnce({m_period, written}); }},
      {PlanerCmd_SendMonthOneDay, "sends the month's one-day schedules", countSends,
       [&] { return SentOnce({m_day}); }},
      {PlanerCmd_SendMonthPeriod, "sends the month's period schedules", countSends,
       [&] { return SentOnce({m_period, written}); }},
  };
  userway::ExpectCommandsWork(frame, cases);

  // Over the cable link both kinds together cannot go in one send: greyed.
  for (UINT id : {PlanerCmd_SendDayBoth, PlanerCmd_SendWeekBoth, PlanerCmd_SendMonthBoth})
    EXPECT_TRUE(Greyed(id)) << id;
  // A link that takes them (an organizer beyond the four known ones) offers them.
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 5);
  // The link setting was changed with the window open, so its menu has to follow without being
  // reopened. The one-day schedule is on the 7th: the send for the 6th carries the two periods,
  // those for the week and the month all three records.
  userway::ExpectCommandsWork(
      frame, {{PlanerCmd_SendDayBoth, "sends the day's schedules", countSends,
               [&] { return SentOnce({m_period, written}); }},
              {PlanerCmd_SendWeekBoth, "sends the week's schedules", countSends,
               [&] { return SentOnce({m_day, m_period, written}); }},
              {PlanerCmd_SendMonthBoth, "sends the month's schedules", countSends,
               [&] { return SentOnce({m_day, m_period, written}); }}});

  // The picture pane alone shows its own menu bar; its tool button brings
  // the plan pane and its bar back.
  userway::ExpectCommandsWork(
      frame, {{PlanerCmd_ModePictures, "shows the picture pane alone", {},
               [&] { return frame->WindowMode() == 2 && !Pane()->isVisible() && frame->ShownMenuBar() == 1; }},
              {PlanerCmd_PlanClose, "closes the window, keeping its mode",
               [&] {
                 // The case before left the picture pane alone with its own menu bar. The plan
                 // pane must come back first, both to have this close command on the shown bar and
                 // to have mode 1 saved.
                 ClickTool(PlanerCmd_ModePlans);
                 EXPECT_EQ(frame->ShownMenuBar(), 0);
               },
               [&, shown = QPointer<QWidget>(frame)] {
                 // Closing may delete the window, so it is watched through a QPointer taken while
                 // it was still alive: gone or merely hidden both count as closed. The settings
                 // are what the earlier cases left: mode 1, all plans, draw mode 101.
                 return m_log.closed == 1 && (shown.isNull() || !shown->isVisible()) &&
                        Setting("MainFrame", "windowMode") == 1 && Setting("PlanningFrame", "modePlanView") == 1 &&
                        Setting("PlanningFrame", "planDrawMode") == 101;
               }}});
  // No message box may have come up in any of the cases. From here on frame must not be used, as
  // the window may be gone.
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerCommandTable, EveryPictureBarCommandWorksFromTheMenu) {
  // Written before Open, so the window starts with the picture pane alone and its menu bar, number
  // 1. It is the same setting the close case reads back.
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 2));
  const int32_t second = SecondDatabase();
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->ShownMenuBar(), 1);
  // Good for as long as the window lives. The check of the close case, which comes last, does not
  // touch it.
  CViewMDIFrame* pictures = frame->PicturePane();
  EXPECT_TRUE(Greyed(PlanerCmd_PicHelp));
  int yearStart = 0;
  int32_t picture = 0;
  // The order matters here too: large thumbnails come last of the four sizes, so that iconMode 4
  // is what the close case finds saved, and the mode cases end with the plan pane alone.
  const std::vector<userway::CCommandCase> cases = {
      {PlanerCmd_IconSmall, "shows small thumbnails", {},
       [&] { return pictures->IconMode() == 2 && Checked(PlanerCmd_IconSmall); }},
      {PlanerCmd_IconList, "shows the names as a list", {},
       [&] { return pictures->IconMode() == 1 && Checked(PlanerCmd_IconList); }},
      {PlanerCmd_IconMedium, "shows medium thumbnails", {},
       [&] { return pictures->IconMode() == 3 && Checked(PlanerCmd_IconMedium); }},
      {PlanerCmd_IconLarge, "shows large thumbnails", {},
       [&] { return pictures->IconMode() == 4 && Checked(PlanerCmd_IconLarge) && !Checked(PlanerCmd_IconMedium); }},
      {PlanerCmd_PicYearBack, "goes a year back", [&] { yearStart = pictures->Axis().RangeStart().GetYear(); },
       [&] { return pictures->Axis().RangeStart().GetYear() == yearStart - 1; }},
      {PlanerCmd_PicYearAhead, "goes a year ahead", {},
       [&] { return pictures->Axis().RangeStart().GetYear() == yearStart; }},
      {PlanerCmd_PicRefresh, "reads the documents again", 
       [&] {
         // Stored on the 7th after the window has read its documents. It must be missing before
         // the command, or finding it afterwards would prove nothing.
         picture = PutPicture(m_obj, m_db, "blue.jpg", 7);
         EXPECT_FALSE(PictureShown(picture)) << "shown before reading again";
       },
       [&] { return PictureShown(picture); }},
      {PlanerCmd_PicToolBar, "hides the tool bar", {},
       [&] { return frame->ToolBar()->isHidden() && !Checked(PlanerCmd_PicToolBar); }},
      {PlanerCmd_PicToolBar, "shows the tool bar again", {},
       [&] { return !frame->ToolBar()->isHidden() && Checked(PlanerCmd_PicToolBar); }},
      {PlanerCmd_PicCalendar, "asks the host for the calendar", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Calendar); }},
      {PlanerCmd_PicSecondWindow, "asks the host for a second planning window", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Planning); }},
      {PlanerCmd_DocumentList, "asks the host for the document list", {},
       [&] { return LastOpened(HostMethod_OpenListWindow, m_db, 21); }},
      {PlanerCmd_PicSearch, "opens the search for plans and schedules", {},
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 3; }},
      {PlanerCmd_PicImport, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {PlanerCmd_PicExport, "starts the export wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {PlanerCmd_PicScreenPrint, "prints the window", [&] { PrintTo("picture screen"); }, [&] { return Printed(); }},
      {PlanerCmd_PicOtherDatabase, "opens the planning window of the database chosen",
       [&] { ChooseInNextDatabaseChoice(second); },
       [&] { return LastOpened(HostMethod_OpenWindow, second, WindowKind_Planning); }},
      {PlanerCmd_PicBoth, "shows both panes, the picture pane current", {},
       [&] {
         // The same window mode 3 as from the plan bar, but with bar 1: the menu bar follows the
         // pane that is current, not the mode.
         return frame->WindowMode() == 3 && Pane()->isVisible() && pictures->isVisible() && frame->ShownMenuBar() == 1 &&
                Checked(PlanerCmd_PicBoth);
       }},
      {PlanerCmd_ModePictures, "shows the picture pane alone", {},
       [&] { return frame->WindowMode() == 2 && !Pane()->isVisible() && Checked(PlanerCmd_ModePictures); }},
      {PlanerCmd_ModePlans, "shows the plan pane alone, with its menus", {},
       [&] { return frame->WindowMode() == 1 && !pictures->isVisible() && frame->ShownMenuBar() == 0; }},
      {PlanerCmd_PicClose, "closes the window, keeping its mode and thumbnails",
       [&] {
         // The case before ended on the plan pane with bar 0. The tool button brings back the
         // picture pane and its bar, which holds this close command, and makes 2 the mode to be
         // saved.
         ClickTool(PlanerCmd_ModePictures);
         EXPECT_EQ(frame->ShownMenuBar(), 1);
       },
       [&, shown = QPointer<QWidget>(frame)] {
         return m_log.closed == 1 && (shown.isNull() || !shown->isVisible()) &&
                Setting("MainFrame", "windowMode") == 2 && Setting("PlanningFrame", "iconMode") == 4;
       }},
  };
  userway::ExpectCommandsWork(frame, cases);
  EXPECT_TRUE(m_boxes.empty());
}

// F5 reads the shown pane again, whichever pane it is; F1 (help, which has
// no viewer here) does nothing and says nothing.
TEST_F(PlanerCommandTable, TheWindowsKeysWork) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  QString why;
  const CPIMTime end = D(2026, 5, 9);
  // Stored after Open, so the window does not know it yet. The assertion below makes sure of that;
  // otherwise the wait after F5 would succeed at once whatever the key did.
  const int32_t period = PutSchedule(D(2026, 5, 6), &end);
  ASSERT_FALSE(PeriodShown(period));
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_F5), &why)) << why.toStdString();
  // The pane's pages come again on the loop's next turns.
  EXPECT_TRUE(WaitFor([&] { return PeriodShown(period); }));

  ClickTool(PlanerCmd_ModePictures);
  ASSERT_EQ(frame->WindowMode(), 2);
  // Stored after the change of pane, so that a reading done by the change itself cannot have
  // picked it up.
  const int32_t picture = PutPicture(m_obj, m_db, "green.jpg", 7);
  ASSERT_FALSE(PictureShown(picture));
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_F5), &why)) << why.toStdString();
  // Asked at once, without the wait the plan pane needs: the picture pane must have read its
  // documents again by the time the key press returns.
  EXPECT_TRUE(PictureShown(picture));

  // Only the growth counts, since the log may already hold windows asked for earlier. After F1 the
  // number must be the same, with the window still visible and no box shown.
  const size_t opened = m_log.opened.size();
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_F1), &why)) << why.toStdString();
  EXPECT_EQ(m_log.opened.size(), opened);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace planningtest
