// The planning window as a person uses it: opened on a fixture database,
// dragged, double-clicked, zoomed, switched between modes, closed and
// opened again, printed; what reached the database is read through
// another connection and what reached the host through the test host.
#include "BatchMidWalk.h"
#include "CodePage.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "HostIds.h"
#include "Ostra.h"
#include "PIMDayList.h"
#include "PIMDayScheduleMonth.h"
#include "PIMPeriodScheduleData.h"
#include "PIMPeriodSchedulePage.h"
#include "PIMPlanData.h"
#include "HeldRead.h"
#include "PIMPlanPage.h"
#include "PIMPlanner.h"
#include "PlanMDIFrame.h"
#include "PlanPrintSelectDialog.h"
#include "PlanerCommands.h"
#include "PlanerMainFrame.h"
#include "PIMDocMonth.h"
#include "PIMPictureList.h"
#include "ViewMDIFrame.h"
#include "PlanerWindowFixture.h"
#include "PlanningTestDb.h"
#include "PrintProgress.h"
#include "PIMListWaitBox.h"
#include "PrintProgressBox.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "Sql.h"
#include "TestEnv.h"
#include "ULDAEngine.h"
#include "PostedDrain.h"
#include "WaitFor.h"
#include "WorkSteps.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWizard>
#include <QAction>
#include <QToolBar>
#include "PIMToolBar.h"
#include "UserWay.h"
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <set>
#include <tuple>

namespace planningtest {
namespace {

using korvtest::WaitFor;

TEST_F(PlanerWindow, OpensOnTheDatabaseWithItsPlansAndSchedules) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("時系列表示 - plans"));
  EXPECT_EQ(m_log.props[HostProp_WindowKind], 2);
  // First start: the plan pane alone, its menu bar shown.
  EXPECT_EQ(frame->WindowMode(), 1);
  EXPECT_FALSE(frame->PicturePlace()->isVisible());
  EXPECT_EQ(frame->ShownMenuBar(), 0);
  EXPECT_TRUE(Pane()->Title().startsWith(QStringLiteral("長期の予定表示 - 2026年")));
  ASSERT_FALSE(Pane()->PlanPage()->Rows().empty());
  CPIMPlanner* row = Pane()->PlanPage()->Rows()[0];
  EXPECT_TRUE(HasItem(row, CPIMPlannerRow::kPlan, m_plan));
  EXPECT_TRUE(HasItem(row, CPIMPlannerRow::kMilestone, m_milestone));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, m_period));
  CPIMDayList* may = MayPanel();
  ASSERT_NE(may, nullptr);
  bool seen = false;
  for (const auto& d : may->Days()) seen |= d.day == 7 && d.ids.size() == 1 && d.ids[0] == static_cast<uint32_t>(m_day);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, DraggingAPlanBarThreeDaysMovesIt) {
  ASSERT_NE(Open(), nullptr);
  CPIMPlanner* row = Pane()->PlanPage()->Rows()[0];
  auto x = [row](int day) { return row->Row().XOfDate(D(2026, 5, day)); };
  const int y = row->Row().BarY();
  QTest::mouseMove(row, QPoint(x(7) - 1, y));
  QTest::mouseMove(row, QPoint(x(7), y));
  ASSERT_TRUE(row->BalloonVisible());
  QTest::mousePress(row, Qt::LeftButton, {}, QPoint(x(7), y));
  QTest::mouseMove(row, QPoint(x(9), y));
  QTest::mouseMove(row, QPoint(x(10), y));
  EXPECT_TRUE(Pane()->PlanPage()->DragBalloonText().contains(QStringLiteral("13日")));
  QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(x(10), y));
  const CSeen plan = Seen(m_plan);
  EXPECT_EQ(L(plan.start), 20260506);
  EXPECT_EQ(L(plan.end), 20260513);
  EXPECT_EQ(L(Seen(m_milestone).start), 20260508);
  // The row shows the plan where it went.
  bool moved = false;
  const CPIMPlannerRow& shown = Pane()->PlanPage()->Rows()[0]->Row();
  for (size_t i = 0; i < shown.ItemCount(); ++i) moved |= shown.Item(i).id == m_plan && L(shown.Item(i).start) == 20260506;
  EXPECT_TRUE(moved);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, DraggingAPeriodBarMovesTheSchedule) {
  ASSERT_NE(Open(), nullptr);
  CPIMPlanner* row = Pane()->PeriodPage()->Rows()[0];
  auto x = [row](int day) { return row->Row().XOfDate(D(2026, 5, day)); };
  const int y = row->Row().BarY();
  QTest::mouseMove(row, QPoint(x(6) - 1, y));
  QTest::mouseMove(row, QPoint(x(6), y));
  ASSERT_TRUE(row->BalloonVisible());
  QTest::mousePress(row, Qt::LeftButton, {}, QPoint(x(6), y));
  QTest::mouseMove(row, QPoint(x(7), y));
  QTest::mouseMove(row, QPoint(x(8), y));
  // The strip's balloon names the end's month in its parentheses.
  EXPECT_TRUE(Pane()->PeriodPage()->DragBalloonText().endsWith(
      QStringLiteral("(") + FromCp932(D(2026, 5, 10).Format("%PIMMONTH")) + QStringLiteral(")")))
      << Pane()->PeriodPage()->DragBalloonText().toStdString();
  QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(x(8), y));
  const CSeen period = Seen(m_period);
  EXPECT_EQ(L(period.start), 20260506);
  EXPECT_EQ(L(period.end), 20260510);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, DraggingAOneDayEntryToAnotherDayRedatesIt) {
  ASSERT_NE(Open(), nullptr);
  CPIMDayList* may = MayPanel();
  ASSERT_NE(may, nullptr);
  ASSERT_TRUE(WaitFor([&] { return may->LineHeight() > 0; }));
  const int y = 3 + may->LineHeight() / 2;
  QTest::mousePress(may, Qt::LeftButton, {}, DayPoint(may, 7, y));
  EXPECT_EQ(Pane()->DayPage()->PressedId(), m_day);
  QTest::mouseMove(may, DayPoint(may, 8, y));
  QTest::mouseMove(may, DayPoint(may, 9, y));
  QTest::mouseRelease(may, Qt::LeftButton, {}, DayPoint(may, 9, y));
  const CSeen s = Seen(m_day);
  EXPECT_EQ(L(s.start), 20260509);
  EXPECT_EQ(s.start.GetHour(), 10);
  EXPECT_TRUE(m_boxes.empty());
  // The panel shows it on its new day.
  CPIMDayList* again = MayPanel();
  ASSERT_NE(again, nullptr);
  bool onNinth = false;
  for (const auto& d : again->Days()) onNinth |= d.day == 9 && !d.ids.empty();
  EXPECT_TRUE(onNinth);
}

TEST_F(PlanerWindow, APressOnAnEntryDeletedElsewhereSaysSoAndMovesNothing) {
  ASSERT_NE(Open(), nullptr);
  CPIMDayList* may = MayPanel();
  ASSERT_NE(may, nullptr);
  ASSERT_TRUE(WaitFor([&] { return may->LineHeight() > 0; }));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(m_day)}), KIT_OK);
  const int y = 3 + may->LineHeight() / 2;
  QTest::mousePress(may, Qt::LeftButton, {}, DayPoint(may, 7, y));
  EXPECT_THAT(m_boxes, ::testing::ElementsAre("771"));
  EXPECT_EQ(Pane()->DayPage()->PressedId(), 0);
  QTest::mouseRelease(may, Qt::LeftButton, {}, DayPoint(may, 9, y));
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
}

TEST_F(PlanerWindow, DoubleClickingAnEmptyDayAsksForANewOneDaySchedule) {
  ASSERT_NE(Open(), nullptr);
  CPIMDayList* may = MayPanel();
  ASSERT_NE(may, nullptr);
  QTest::mouseDClick(may, Qt::LeftButton, {}, DayPoint(may, 11, 40));
  QTest::mouseRelease(may, Qt::LeftButton, {}, DayPoint(may, 11, 40));  // QTest leaves the button held
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().method, HostMethod_NewRecordWindow);
  EXPECT_EQ(m_log.opened.back().kind, 7);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20260511);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 0);
  // A double click on the entry opens it.
  ASSERT_TRUE(WaitFor([&] { return may->LineHeight() > 0; }));
  QTest::mouseDClick(may, Qt::LeftButton, {}, DayPoint(may, 7, 3 + may->LineHeight() / 2));
  QTest::mouseRelease(may, Qt::LeftButton, {}, DayPoint(may, 7, 3 + may->LineHeight() / 2));
  EXPECT_EQ(m_log.opened.back().method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened.back().kind, 7);
  EXPECT_THAT(m_log.opened.back().ids, ::testing::ElementsAre(static_cast<uint32_t>(m_day)));
}

TEST_F(PlanerWindow, TheDetailPlanCommandChoosesThePlanFirst) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ChooseFirstPlanSoon();
  frame->OnCommand(PlanerCmd_NewDetailPlan);
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().method, HostMethod_NewRecordWindow);
  EXPECT_EQ(m_log.opened.back().kind, 20);
  EXPECT_EQ(m_log.props[HostProp_ParentRecord], m_plan);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20260503);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 20260510);
  EXPECT_EQ(m_log.props[HostProp_CreateFlag], 1);
  // The dialog ran between the modal-state bracket.
  ASSERT_GE(m_log.uiStates.size(), 2u);
  // A new plan starts on the current date.
  frame->OnCommand(PlanerCmd_NewPlan);
  EXPECT_EQ(m_log.opened.back().kind, 17);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20260506);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 20260506);
  EXPECT_EQ(m_log.props[HostProp_CreateFlag], 1);
  // A period schedule too, a one-day schedule without an end.
  frame->OnCommand(PlanerCmd_NewPeriodSchedule);
  EXPECT_EQ(m_log.opened.back().kind, 7);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 20260506);
  frame->OnCommand(PlanerCmd_NewDaySchedule);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 0);
  // Search asks for plans and schedules.
  frame->OnCommand(PlanerCmd_PlanSearch);
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 3);
  EXPECT_EQ(m_log.opened.back().kind, 23);
}

TEST_F(PlanerWindow, CtrlWheelZoomsAndRetitlesThePane) {
  ASSERT_NE(Open(), nullptr);
  const QString before = Pane()->Title();
  const int width = Pane()->Axis().BaseWidth();
  const QPoint at = Pane()->Layout().planPage.center();
  for (int i = 0; i < 3; ++i) {
    QWheelEvent wheel(QPointF(at), QPointF(Pane()->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Pane(), &wheel);
  }
  EXPECT_NE(Pane()->Axis().BaseWidth(), width);
  EXPECT_NE(Pane()->Title(), before);
  EXPECT_TRUE(Pane()->Title().startsWith(QStringLiteral("長期の予定表示 - ")));
}

TEST_F(PlanerWindow, PaintsEveryScaleAndDrawMode) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const QPoint at = Pane()->Layout().planPage.center();
  std::set<int> scales;
  for (int step = 0; step < 80 && scales.size() < 4; ++step) {
    scales.insert(Pane()->Axis().DateScale());
    for (UINT mode : {PlanerCmd_PlansOnly, PlanerCmd_SchedulesOnly, PlanerCmd_PlansAndSchedules}) {
      if (step % 10 != 0) continue;
      frame->OnCommand(mode);
      EXPECT_FALSE(frame->grab().isNull());
    }
    QWheelEvent wheel(QPointF(at), QPointF(Pane()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Pane(), &wheel);
  }
  EXPECT_EQ(scales.size(), 4u);
  EXPECT_FALSE(frame->grab().isNull());
  // In the month scales the day page shows small month grids.
  ASSERT_FALSE(Pane()->DayPage()->Panels().empty());
  EXPECT_EQ(Pane()->DayPage()->Panels().front()->Style() & 0x20000, 0x20000);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, ModesSurviveClosingAndOpeningAgain) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->OnCommand(PlanerCmd_ModeBoth);
  EXPECT_EQ(frame->WindowMode(), 3);
  EXPECT_TRUE(frame->PicturePlace()->isVisible());
  EXPECT_TRUE(Pane()->isVisible());
  frame->OnCommand(PlanerCmd_ModePictures);
  EXPECT_EQ(frame->WindowMode(), 2);
  EXPECT_FALSE(Pane()->isVisible());
  EXPECT_EQ(frame->ShownMenuBar(), 1);
  frame->OnCommand(PlanerCmd_PicBoth);
  EXPECT_EQ(frame->WindowMode(), 3);
  frame->OnCommand(PlanerCmd_PlanYearAhead);
  const long start = L(Pane()->Axis().RangeStart());
  const int split = frame->LayoutState().Split();
  const int ratio = frame->LayoutState().Ratio();
  frame->CloseFrame();
  QApplication::processEvents();
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(Setting("MainFrame", "windowMode"), 3);
  EXPECT_EQ(Setting("MainFrame", "MainFrameHeightRatio"), ratio);
  EXPECT_GT(ratio, 0);
  EXPECT_EQ(Setting("PlanningFrame", "ViewRangeStart"), start);

  CMainFrame* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->WindowMode(), 3);
  EXPECT_EQ(L(Pane()->Axis().RangeStart()), start);
  EXPECT_NEAR(again->LayoutState().Split(), split, 12);
}

TEST_F(PlanerWindow, APeriodScheduleWrittenElsewhereAppears) {
  ASSERT_NE(Open(), nullptr);
  const CPIMTime end = D(2026, 5, 9);
  const int32_t added = PutSchedule(D(2026, 5, 6), &end);
  m_obj.BeginAdviseData();  // the writer hands its notices on, as every window does
  EXPECT_TRUE(WaitFor([&] { return HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, added); }));
}

// So many period schedules deleted at once, through the folder of all
// schedules as the schedule list deletes, that the notice names folders as
// a whole: the strip lets them go without a refresh.
TEST_F(PlanerWindow, ManySchedulesDeletedElsewhereLeaveTheStrip) {
  constexpr int kDeleted = 300;  // more than a notice lists record by record
  korvfill::CScheduleFields period;
  period.kind = TIPFLAG_PERIODSCHEDULE;
  period.start = D(2026, 5, 5, 9, 0);
  period.end = D(2026, 5, 8, 9, 0);
  std::vector<int32_t> doomed;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, kDeleted, korvfill::Same(period), &doomed),
            KIT_OK);
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, doomed[0]); }));

  CSelectTips ids;
  for (int32_t id : doomed) ids.Add(static_cast<uint32_t>(id));
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_SCHEDULE, ids, true), KIT_OK);
  // The strip is read again between events: it shows the one left, and
  // none of those deleted.
  EXPECT_TRUE(WaitFor([&] {
    for (CPIMPlanner* row : Pane()->PeriodPage()->Rows())
      for (int32_t id : doomed)
        if (HasItem(row, CPIMPlannerRow::kPeriod, id)) return false;
    return HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, m_period);
  })) << "deleted period schedules still shown, or the one left not";
}

// The period strip's read held until open: the strip asks on every turn it
// would read.
using CHeldStripRead = korvtest::CHeldRead<&CPIMPeriodSchedulePage::SetReloadGate>;

// A year's jump ahead chosen through the menu while what it brings in is held: what the command itself looked
// at. The window answers a press on its spin meanwhile.
uint64_t JumpAYearAheadWhileHeld(CMainFrame* frame) {
  const uint64_t before = CULDAEngine::MembersLooked();
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, PlanerCmd_PlanYearAhead, &why)) << why.toStdString();
  const uint64_t looked = CULDAEngine::MembersLooked() - before;
  EXPECT_TRUE(frame->PlanPane()->Loading());
  auto* spin = frame->findChild<QToolButton*>(QStringLiteral("rightSpin"));
  EXPECT_NE(spin, nullptr);
  if (!spin) return looked;
  const QString title = frame->PlanPane()->Title();
  EXPECT_TRUE(userway::Click(spin, spin->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_NE(frame->PlanPane()->Title(), title);
  return looked;
}

// 中止 pressed, under the pointer, in the print's box that shows.
void PressPrintStop() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CPrintProgressBox*>(w); box && box->isVisible()) {
      QString why;
      EXPECT_TRUE(userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
    }
}

// The window opened and shown, up to the strip's first ask to read.
void OpenWithStripReadHeld(QPointer<CMainFrame>& frame, const CHeldStripRead& held) {
  frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
  ASSERT_NE(frame, nullptr);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  ASSERT_TRUE(WaitFor([&held] { return held.asked; }));
}

// The opening reads the period schedules of the months the strip keeps (a year each side of the view) on the
// loop's turns: while that read is held the window answers a press on its spin, and once it has arrived the
// strip shows every stored period schedule of those months, each once, and none from outside them.
TEST_F(PlanerWindow, PeriodStripArrivesBetweenEventsWhileTheWindowAnswers) {
  const CPIMTime goneEnd = D(2020, 1, 5), aheadEnd = D(2027, 3, 2), beyondEnd = D(2029, 1, 3), acrossEnd = D(2030, 1, 1);
  const CPIMTime februaryEnd = D(2026, 2, 14);
  PutSchedule(D(2020, 1, 1), &goneEnd);
  const int32_t february = PutSchedule(D(2026, 2, 10), &februaryEnd);
  const int32_t ahead = PutSchedule(D(2027, 3, 1), &aheadEnd);
  PutSchedule(D(2029, 1, 1), &beyondEnd);
  const int32_t across = PutSchedule(D(2019, 6, 1), &acrossEnd);
  CHeldStripRead held;
  ASSERT_NO_FATAL_FAILURE(OpenWithStripReadHeld(m_frame, held));
  EXPECT_TRUE(Pane()->Loading());
  ASSERT_FALSE(Pane()->PlanPage()->Rows().empty());
  // The plan rows are filled between events too, the strip's read still held.
  EXPECT_TRUE(WaitFor([this] { return HasItem(Pane()->PlanPage()->Rows()[0], CPIMPlannerRow::kPlan, m_plan); }));
  EXPECT_TRUE(Pane()->Loading());
  for (CPIMPlanner* row : Pane()->PeriodPage()->Rows()) EXPECT_FALSE(HasItem(row, CPIMPlannerRow::kPeriod, m_period));

  auto* spin = m_frame->findChild<QToolButton*>(QStringLiteral("rightSpin"));
  ASSERT_NE(spin, nullptr);
  const QString before = Pane()->Title();
  QString why;
  ASSERT_TRUE(userway::Click(spin, spin->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_NE(Pane()->Title(), before);
  EXPECT_TRUE(Pane()->Loading());

  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  std::multiset<int32_t> shown;
  const CPIMPlannerRow& strip = Pane()->PeriodPage()->Rows()[0]->Row();
  for (size_t i = 0; i < strip.ItemCount(); ++i)
    if (strip.Item(i).kind == CPIMPlannerRow::kPeriod) shown.insert(strip.Item(i).id);
  EXPECT_EQ(shown, (std::multiset<int32_t>{across, february, m_period, ahead}));
  EXPECT_TRUE(m_boxes.empty());
}

// A month crowded with n period schedules of one to three days, starting on its 1st to 28th.
void FillCrowdedMonth(CULDAObj& obj, int32_t db, int year, int month, int n, std::vector<int32_t>* ids = nullptr) {
  ASSERT_EQ(korvfill::FillSchedules(obj, db, FUKURO_PERIODSCHEDULE, n, [year, month](int i) {
              korvfill::CScheduleFields f;
              f.kind = TIPFLAG_PERIODSCHEDULE;
              f.timeMode = 1;
              f.start = D(year, month, 1 + i % 28);
              f.end = f.start.CalculateDate(i % 3);
              return f;
            }, ids),
            KIT_OK);
}

// A year's jump that brings a crowded month into the strip's months reads them between events: the command
// returns having read next to nothing of the month (it used to walk it inside the command, the window frozen:
// 4.3 s at a million), the window answers while the read is held, and once it goes on the strip shows the
// month.
TEST_F(PlanerWindow, AYearsJumpThatBringsACrowdedMonthReadsItBetweenEvents) {
  constexpr int kCrowd = 20000;
  std::vector<int32_t> crowd;
  ASSERT_NO_FATAL_FAILURE(FillCrowdedMonth(m_obj, m_db, 2028, 1, kCrowd, &crowd));
  CHeldStripRead held;
  held.open = true;
  ASSERT_NE(Open(), nullptr);
  ASSERT_FALSE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, crowd.front()))
      << "the month lies beyond the strip's months";
  held.open = false;
  EXPECT_LT(JumpAYearAheadWhileHeld(m_frame), static_cast<uint64_t>(kCrowd) / 10);
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, crowd.front()));
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, crowd.back()));
}

// The planning window whose strip's band is looked at as it shows it, and as the window closed and opened
// again (where it was) shows it.
class PlanerWindowBand : public PlanerWindow {
 protected:
  using CBand = std::vector<std::tuple<int32_t, long, long, std::string>>;
  // The period schedules the band shows, in its order (the later one of an overlap lies on top): id, days and
  // text.
  CBand Band() {
    CBand shown;
    if (Pane()->PeriodPage()->Rows().empty() || !Pane()->PeriodPage()->Rows()[0]) return shown;
    const CPIMPlannerRow& row = Pane()->PeriodPage()->Rows()[0]->Row();
    for (size_t i = 0; i < row.ItemCount(); ++i) {
      const PlannerItem item = row.Item(i);
      if (item.kind == CPIMPlannerRow::kPeriod) shown.emplace_back(item.id, L(item.start), L(item.end), item.name);
    }
    return shown;
  }
  CBand BandOpenedAgain() {
    OpenAgainWhereItWas();
    return Band();
  }
  bool Shows(int32_t id) { return HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, id); }
};

// 表示 → １年前へジャンプ twice, then １年先へジャンプ twice, over a month crowded with period schedules that the
// strip's months hold before and after the first jump and the last: those two read only the months that come
// in and look at none of the crowd (the strip read all its 25 months again after every jump, the crowded one
// with them: seconds at a million), the third reads the crowd back, and the band shows what the window
// opened afresh where the jumps left it shows, in the same order.
TEST_F(PlanerWindowBand, AYearsJumpReadsOnlyTheMonthsThatComeIn) {
  constexpr int kCrowd = 20000;
  std::vector<int32_t> crowd;
  ASSERT_NO_FATAL_FAILURE(FillCrowdedMonth(m_obj, m_db, 2025, 12, kCrowd, &crowd));
  std::vector<int32_t> yearly;
  for (int year = 2023; year <= 2027; ++year) {
    const CPIMTime end = D(year, 8, 3);
    yearly.push_back(PutSchedule(D(year, 8, 1), &end));
  }
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Shows(crowd.front()));
  // One jump through the menu, until the strip is read and filled.
  auto jump = [&](UINT command) { return ChooseAndWait(command); };

  EXPECT_LT(jump(PlanerCmd_PlanYearBack), static_cast<uint64_t>(kCrowd) / 10) << "the crowded month was read again";
  CBand shown = Band();
  EXPECT_TRUE(Shows(crowd.back()));
  EXPECT_TRUE(Shows(yearly[1]));
  EXPECT_EQ(shown, BandOpenedAgain());

  jump(PlanerCmd_PlanYearBack);
  EXPECT_FALSE(Shows(crowd.front()));
  EXPECT_TRUE(Shows(yearly[0]));
  EXPECT_GE(jump(PlanerCmd_PlanYearAhead), static_cast<uint64_t>(kCrowd)) << "the crowded month came back unread";
  EXPECT_LT(jump(PlanerCmd_PlanYearAhead), static_cast<uint64_t>(kCrowd) / 10) << "the crowded month was read again";
  shown = Band();
  EXPECT_TRUE(Shows(crowd.front()));
  EXPECT_TRUE(Shows(yearly[3]));
  EXPECT_FALSE(Shows(yearly[4]));
  EXPECT_EQ(shown, BandOpenedAgain());
  EXPECT_TRUE(m_boxes.empty());
}

// Another program changes a period schedule of the months a year's jump keeps (a new text and new days
// within them) and removes another while the jump reads the months that come in: the changes reach what the
// strip holds, the read goes on, and once it is in the band shows the schedules as they now are, as the
// window opened afresh shows them (the band kept what it showed of those months until then).
TEST_F(PlanerWindowBand, ChangesWhileAYearsJumpReadsReachTheMonthsItKeeps) {
  const CPIMTime changedEnd = D(2026, 1, 12), removedEnd = D(2026, 2, 3), comingEnd = D(2024, 9, 3);
  const int32_t changed = PutSchedule(D(2026, 1, 10), &changedEnd);
  const int32_t removed = PutSchedule(D(2026, 2, 1), &removedEnd);
  const int32_t coming = PutSchedule(D(2024, 9, 1), &comingEnd);
  CHeldStripRead held;
  held.open = true;
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Shows(changed));
  held.open = false;
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_PlanYearBack, &why)) << why.toStdString();
  ASSERT_TRUE(Pane()->Loading());
  ASSERT_EQ(korvfill::ChangeElsewhere(m_db, FUKURO_PERIODSCHEDULE, changed, [](CULDAObj& o) {
              return o.SetMemo("renamed") && o.SetStartTime(D(2026, 3, 2), 2) && o.SetEndTime(D(2026, 3, 4), 2);
            }, true),
            KIT_OK);
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_PERIODSCHEDULE, CSelectTips{static_cast<uint32_t>(removed)}, true),
            KIT_OK);
  const CPIMPeriodScheduleData& cache = Pane()->PeriodPage()->Cache();
  ASSERT_TRUE(WaitFor([&] {
    const int at = cache.SearchData(changed);
    return at >= 0 && cache[at]->memo == "renamed" && cache.SearchData(removed) < 0;
  })) << "the changes did not reach the months held";
  EXPECT_TRUE(Pane()->Loading());
  EXPECT_TRUE(Shows(removed)) << "the band shows what it showed until the read is in";
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000));
  EXPECT_FALSE(Shows(removed));
  EXPECT_TRUE(Shows(coming));
  const CBand shown = Band();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      std::make_tuple(changed, L(D(2026, 3, 2)), L(CPIMTime(2026, 3, 4, 23, 59, 59)), std::string("renamed"))),
            shown.end());
  EXPECT_EQ(shown, BandOpenedAgain());
  EXPECT_TRUE(m_boxes.empty());
}

// The plan rows' read held until open: the page asks on every turn it would read.
using CHeldPlanRead = korvtest::CHeldRead<&CPIMPlanPage::SetReloadGate>;


// A notice that every record may have moved (one that names no records: no mover sends one today, each names
// what it moved) reads the strip's months again between events: the notice returns having looked at next to
// none of a crowded month (it read fifteen months inside the call, then the layout widened them to the rows'
// months there too), and once the read goes on the strip shows the month.
TEST_F(PlanerWindow, ANoticeThatEverythingMovedReadsTheStripBetweenEvents) {
  constexpr int kCrowd = 20000;
  std::vector<int32_t> crowd;
  ASSERT_NO_FATAL_FAILURE(FillCrowdedMonth(m_obj, m_db, 2026, 6, kCrowd, &crowd));
  CHeldStripRead held;
  held.open = true;
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, crowd.front()));
  held.open = false;
  const uint64_t before = CULDAEngine::MembersLooked();
  const CSelectTips none;
  static_cast<IPlanPaneLink*>(Pane())->RecordsMoved(0, &none);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kCrowd) / 10);
  EXPECT_TRUE(Pane()->Loading());
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000));
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, crowd.front()));
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, crowd.back()));
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, m_period));
}

// The plan rows' months are read between events, at the opening and after a year's jump that brings months
// of many plans in. The plan folder is kept in the order the plans were made, so the opening's read passes
// every plan that ends before the months (20,000 here, a million for some): the opening's turns and the
// command return having looked at next to none of them (the read passed them all inside one turn, the window
// frozen), the window answers while the read is held, and once it goes on the rows show the plans of the
// months. The jump's read takes the plans that come in from the records' index of ends, passing none of
// those before.
TEST_F(PlanerWindow, AYearsJumpThatBringsManyPlansReadsThemBetweenEvents) {
  constexpr int kBefore = 20000;
  // More than the engine reads as the candidates of a date filter for every read (a few thousand).
  constexpr int kAhead = 5000;
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kBefore, 2020, 1, 12));
  std::vector<int32_t> ahead;
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kAhead, 2028, 1, 4, &ahead));
  CHeldPlanRead held;
  QString why;
  {
    SCOPED_TRACE("the opening");
    const uint64_t before = CULDAEngine::MembersLooked();
    m_frame = dynamic_cast<CMainFrame*>(NewPlanerFrame());
    ASSERT_NE(m_frame, nullptr);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    ASSERT_TRUE(WaitFor([&held] { return held.asked; }));
    // The window's redraws read the holidays of the months shown meanwhile, a few thousand records: the
    // plans' read has looked at none yet.
    EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kBefore) / 2);
    auto* spin = m_frame->findChild<QToolButton*>(QStringLiteral("rightSpin"));
    ASSERT_NE(spin, nullptr);
    const QString title = Pane()->Title();
    ASSERT_TRUE(userway::Click(spin, spin->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_NE(Pane()->Title(), title);
    auto* back = m_frame->findChild<QToolButton*>(QStringLiteral("leftSpin"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(userway::Click(back, back->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    held.open = true;
    ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading() && !m_frame->PicturePane()->DocumentsDue(); }, 60000));
  }
  CPIMPlanner* row0 = Pane()->PlanPage()->Rows()[0];
  ASSERT_TRUE(HasItem(row0, CPIMPlannerRow::kPlan, m_plan));
  ASSERT_FALSE(HasItem(row0, CPIMPlannerRow::kPlan, ahead.front())) << "the months lie beyond the rows' months";
  held.open = false;
  const uint64_t before = CULDAEngine::MembersLooked();
  EXPECT_LT(JumpAYearAheadWhileHeld(m_frame), static_cast<uint64_t>(kBefore) / 10);
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000));
  row0 = Pane()->PlanPage()->Rows()[0];
  EXPECT_TRUE(HasItem(row0, CPIMPlannerRow::kPlan, ahead.front()));
  EXPECT_TRUE(HasItem(row0, CPIMPlannerRow::kPlan, ahead.back()));
  const uint64_t looked = CULDAEngine::MembersLooked() - before;
  EXPECT_GE(looked, static_cast<uint64_t>(kAhead)) << "the plans that came in, read between events";
  EXPECT_LT(looked, static_cast<uint64_t>(kBefore)) << "the jump passed the plans before the months";
}

// The planning window whose plan rows are looked at as they show them, and as the window closed and opened
// again (where it was) shows them.
class PlanerWindowPlans : public PlanerWindow {
 protected:
  // What the plan rows show, row by row in each row's order: display row, kind, id, days and text.
  using CShown = std::vector<std::tuple<int, int, int32_t, long, long, std::string>>;
  CShown PlanRows() {
    CShown shown;
    for (CPIMPlanner* row : Pane()->PlanPage()->Rows()) {
      if (!row) continue;
      for (size_t i = 0; i < row->Row().ItemCount(); ++i) {
        const PlannerItem item = row->Row().Item(i);
        shown.emplace_back(row->Row().DisplayRow(), item.kind, item.id, L(item.start), L(item.end), item.name);
      }
    }
    return shown;
  }
  CShown PlanRowsOpenedAgain() {
    OpenAgainWhereItWas();
    return PlanRows();
  }
  bool ShowsPlan(int32_t id) {
    for (CPIMPlanner* row : Pane()->PlanPage()->Rows())
      if (row && HasItem(row, CPIMPlannerRow::kPlan, id)) return true;
    return false;
  }
};

// 表示 → １年前へジャンプ twice, then １年先へジャンプ twice, over a month crowded with plans that the plan rows'
// months hold before and after the first jump and the last: those two read only the plans of the months that
// come in (a few, with their milestones) and look at none of the crowd (the rows read all their 25 months
// again after every jump, the plan folder passed whole, the crowd with it), the third reads the crowd back,
// and the rows show what the window opened afresh where the jumps left it shows, in the same order.
TEST_F(PlanerWindowPlans, AYearsJumpReadsOnlyThePlansOfTheMonthsThatComeIn) {
  constexpr int kCrowd = 20000;
  std::vector<int32_t> crowd;
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kCrowd, 2025, 12, 1, &crowd));
  std::vector<int32_t> yearly, milestones;
  for (int year = 2023; year <= 2027; ++year) {
    int32_t folder = 0;
    yearly.push_back(PutPlan(D(year, 8, 1), D(year, 8, 20), year % 3, &folder, "yearly"));
    milestones.push_back(PutMilestone(folder, D(year, 8, 10)));
  }
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(ShowsPlan(crowd.front()));

  EXPECT_LT(ChooseAndWait(PlanerCmd_PlanYearBack), static_cast<uint64_t>(kCrowd) / 10)
      << "the crowded month was read again";
  CShown shown = PlanRows();
  EXPECT_TRUE(ShowsPlan(crowd.back()));
  EXPECT_TRUE(ShowsPlan(yearly[1]));
  EXPECT_NE(std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return std::get<2>(s) == milestones[1]; }),
            shown.end())
      << "the milestone of a plan that came in";
  EXPECT_EQ(shown, PlanRowsOpenedAgain());

  ChooseAndWait(PlanerCmd_PlanYearBack);
  EXPECT_FALSE(ShowsPlan(crowd.front()));
  EXPECT_TRUE(ShowsPlan(yearly[0]));
  EXPECT_GE(ChooseAndWait(PlanerCmd_PlanYearAhead), static_cast<uint64_t>(kCrowd)) << "the crowd came back unread";
  EXPECT_LT(ChooseAndWait(PlanerCmd_PlanYearAhead), static_cast<uint64_t>(kCrowd) / 10)
      << "the crowded month was read again";
  shown = PlanRows();
  EXPECT_TRUE(ShowsPlan(crowd.front()));
  EXPECT_TRUE(ShowsPlan(yearly[3]));
  EXPECT_EQ(shown, PlanRowsOpenedAgain());
  EXPECT_TRUE(m_boxes.empty());
}

// Another program changes plans' days and the notice comes: a plan whose days move past the rows' months
// leaves them, one whose days move into them comes in (with its milestone), one moved later in its row and
// one moved to another row with new days take their places there; the rows show what the window opened
// afresh shows. (The first stayed at its old days, the second never came, the third kept its old place.)
TEST_F(PlanerWindowPlans, APlanRedatedElsewhereTakesItsNewDays) {
  int32_t folder = 0;
  const int32_t leaving = PutPlan(D(2026, 6, 1), D(2026, 6, 5), 1, &folder, "leaving");
  const int32_t coming = PutPlan(D(2031, 1, 1), D(2031, 1, 5), 1, &folder, "coming");
  PutMilestone(folder, D(2031, 1, 3));
  const int32_t later = PutPlan(D(2026, 4, 1), D(2026, 4, 3), 0, &folder, "later");
  const int32_t otherRow = PutPlan(D(2026, 4, 20), D(2026, 4, 25), 1, &folder, "other row");
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(ShowsPlan(leaving));
  ASSERT_FALSE(ShowsPlan(coming));
  const auto redate = [&](int32_t id, CPIMTime start, CPIMTime end, int row) {
    EXPECT_EQ(korvfill::ChangeElsewhere(m_db, FUKURO_PLAN, id, [&](CULDAObj& o) {
                return o.SetStartTime(start, 1) && o.SetEndTime(end, 1) && o.SetDisplayPosition(row);
              }, true),
              KIT_OK);
  };
  redate(leaving, D(2030, 6, 1), D(2030, 6, 5), 1);
  redate(coming, D(2026, 5, 20), D(2026, 5, 25), 1);
  redate(later, D(2026, 5, 15), D(2026, 5, 17), 0);
  redate(otherRow, D(2026, 5, 1), D(2026, 5, 2), 0);
  // The notices are in once the last plan moved.
  ASSERT_TRUE(WaitFor([&] {
    CPIMPlanner* row0 = Pane()->PlanPage()->Rows()[0];
    return row0 && HasItem(row0, CPIMPlannerRow::kPlan, otherRow);
  }));
  const CShown shown = PlanRows();
  EXPECT_EQ(shown, PlanRowsOpenedAgain());
  EXPECT_FALSE(ShowsPlan(leaving));
  EXPECT_TRUE(ShowsPlan(coming));
  EXPECT_TRUE(m_boxes.empty());
}

// 表示 → １年前へジャンプ whose read of the plans of the months that come in fails (an I/O error at its first
// statement): the window says so with the box its panes give for a folder they cannot read, 785, once, and
// the rows keep the plans and milestones they showed of the days both views share. Once the fault is gone, a
// jump ahead and back again shows what the window opened afresh shows. (The rows showed the part read as if it
// were all, without a word.)
TEST_F(PlanerWindowPlans, AYearsJumpWhosePlansCannotBeReadSaysSoOnce) {
  std::vector<int32_t> yearly;
  for (int year = 2024; year <= 2026; ++year) {
    int32_t folder = 0;
    yearly.push_back(PutPlan(D(year, 8, 1), D(year, 8, 20), year % 3, &folder, "yearly"));
    PutMilestone(folder, D(year, 8, 10));
  }
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(ShowsPlan(m_plan));
  bool armed = false;
  CPIMPlanPage::SetReloadGate([&armed] {
    if (!armed) SqlFaults::FailStatement(1);  // the next statement is the move's read of the plan folder
    armed = true;
    return true;
  });
  ChooseAndWait(PlanerCmd_PlanYearBack);
  CPIMPlanPage::SetReloadGate(nullptr);
  SqlFaults::Clear();
  EXPECT_TRUE(armed);
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
  EXPECT_TRUE(ShowsPlan(m_plan)) << "a plan of the days both views share";
  const CShown kept = PlanRows();
  EXPECT_NE(std::find_if(kept.begin(), kept.end(), [&](const auto& s) { return std::get<2>(s) == m_milestone; }),
            kept.end())
      << "its milestone";

  ChooseAndWait(PlanerCmd_PlanYearAhead);
  ChooseAndWait(PlanerCmd_PlanYearBack);
  const CShown shown = PlanRows();
  EXPECT_TRUE(ShowsPlan(yearly[0]));
  EXPECT_EQ(shown, PlanRowsOpenedAgain());
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
}

// The window opened, and the walk of the plans' milestones meets an I/O error at its first statement: the
// window says so (785) once, and the rows are not taken for whole: once the fault is gone, a year's jump back
// and ahead again shows what the window opened afresh shows, milestones and all. (The rows said nothing, and
// the jumps kept the plans of the months both views share without their milestones for good.)
TEST_F(PlanerWindowPlans, MilestonesThatCannotBeReadAreSaidAndReadAgainByTheNextJump) {
  bool armed = false;
  CPIMPlanPage::SetMilestoneGate([&armed] {
    if (!armed) SqlFaults::FailStatement(1);  // the next statement is the walk's read of the milestone folder
    armed = true;
    return true;
  });
  CMainFrame* frame = Open();
  CPIMPlanPage::SetMilestoneGate(nullptr);
  SqlFaults::Clear();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(armed);
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
  EXPECT_TRUE(ShowsPlan(m_plan));

  ChooseAndWait(PlanerCmd_PlanYearBack);
  ChooseAndWait(PlanerCmd_PlanYearAhead);
  const CShown shown = PlanRows();
  EXPECT_NE(std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return std::get<2>(s) == m_milestone; }),
            shown.end())
      << "the milestone of a plan the window held";
  EXPECT_EQ(shown, PlanRowsOpenedAgain());
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
}

// The one-day schedules of the months shown, whose read meets an I/O error at its first statement as the
// window opens: the window says so (785) once and stays open; once the fault is gone, a year's jump back and
// ahead again reads them and shows the schedule. (The pane stayed empty without a word, and no move read it.)
TEST_F(PlanerWindow, DaySchedulesThatCannotBeReadAreSaidAndReadAgainByTheNextJump) {
  bool armed = false;
  CPIMDayScheduleMonth::SetReadHook([&armed] {
    if (!armed) SqlFaults::FailStatement(1);  // the next statement is the months' read
    armed = true;
  });
  CMainFrame* frame = Open();
  CPIMDayScheduleMonth::SetReadHook(nullptr);
  SqlFaults::Clear();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(armed);
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
  const auto showsDay = [&] {
    CPIMDayList* may = MayPanel();
    if (!may) return false;
    for (const auto& d : may->Days())
      if (d.day == 7 && d.ids.size() == 1 && d.ids[0] == static_cast<uint32_t>(m_day)) return true;
    return false;
  };
  EXPECT_FALSE(showsDay());

  ChooseAndWait(PlanerCmd_PlanYearBack);
  ChooseAndWait(PlanerCmd_PlanYearAhead);
  EXPECT_TRUE(showsDay());
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
}

// A print chosen while the strip still reads a crowded month starts at once: its box's first ask comes before
// the strip has read the month (its read was finished first, with no box), and the strip reads its months
// again once the print is over.
TEST_F(PlanerWindow, APrintChosenWhileTheStripReadsDoesNotWaitForIt) {
  constexpr int kCrowd = 20000;
  ASSERT_NO_FATAL_FAILURE(FillCrowdedMonth(m_obj, m_db, 2026, 6, kCrowd));
  CHeldStripRead held;
  ASSERT_NO_FATAL_FAILURE(OpenWithStripReadHeld(m_frame, held));
  SetPrintBoxMoment(0);
  // What the strip had read when the print's box first asked (the window's redraws read the holidays of
  // the months shown meanwhile: the count is the strip's own).
  std::optional<int> heldAtFirstAsk;
  SetPrintWorkHook([&] {
    if (heldAtFirstAsk) return;
    heldAtFirstAsk = Pane()->PeriodPage()->Cache().GetSize();
    PressPrintStop();
  });
  const std::string pdf = korvtest::TestDir() + "/while-reading.pdf";
  {
    CPdfChoice choice(pdf);
    EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_PrintDay));
  }
  SetPrintWorkHook(nullptr);
  SetPrintBoxMoment(-1);
  ASSERT_TRUE(heldAtFirstAsk.has_value());
  EXPECT_LT(*heldAtFirstAsk, kCrowd / 10);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(Pane()->Loading());
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, m_period));
}

// A change notice that a send's box lets in while the send walks the month's one-day schedules (one of a batch
// another program wrote, which names the schedule folder as a whole) is kept until the send is over: the plan
// pane read its pages again there and then, its day lists searching the folder the walk held open through the
// window's database object, so that the send lost its place and left out most of the month. The send hands
// over every one-day schedule of the month, and the pane reads its pages once the send is over.
TEST_F(PlanerWindow, ANoticeInTheMiddleOfASendsWalkLeavesTheWalkWhole) {
  constexpr int kMonth = 20000;
  std::vector<int32_t> may;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, kMonth, [](int i) {
              korvfill::CScheduleFields f;
              f.start = D(2026, 5, 1 + i % 31, 8 + i % 10, 0);
              return f;
            }, &may),
            KIT_OK);
  may.push_back(m_day);
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  ASSERT_NE(Open(), nullptr);
  // Another program's batch of September schedules in the middle of the walk.
  korvtest::CBatchMidWalk batch(m_db, FUKURO_DAYSCHEDULE, 300, kMonth / 4, [](int i) {
    korvfill::CScheduleFields f;
    f.start = D(2026, 9, 1 + i % 28, 9, 0);
    return f;
  });
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_SendMonthOneDay, &why)) << why.toStdString();
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 0);
  ASSERT_TRUE(batch.Written()) << "the notice came in the middle of the walk";
  std::vector<uint32_t> expected(may.begin(), may.end());
  std::sort(expected.begin(), expected.end());
  const std::vector<uint32_t> sent = SentOnce();
  EXPECT_TRUE(sent == expected) << sent.size() << " records sent of " << expected.size();
  EXPECT_TRUE(Pane()->Loading());
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000));
  EXPECT_TRUE(m_boxes.empty());
}

// A send of the day's one-day schedules walks the one-day folder from its start: its wait box comes while the
// walk goes through those before the day, and 中止 (Esc) a quarter of the way sends nothing and says nothing
// (the walk ran inside the command, with no box and no way out).
TEST_F(PlanerWindow, ASendShowsItsBoxWhileItWalksAndItsStopSendsNothing) {
  constexpr int kEarlier = 20000;
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, kEarlier, [](int i) {
              korvfill::CScheduleFields f;
              f.start = D(2026, 1 + i % 4, 1 + i % 28, 9, 0);
              return f;
            }),
            KIT_OK);
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  ASSERT_NE(Open(), nullptr);
  SetWorkBoxMoment(0);
  const uint64_t before = CULDAEngine::MembersLooked();
  uint64_t stoppedAt = 0;
  QString shown;
  StopWaitBoxAfterLooked(kEarlier / 4, &stoppedAt, &shown);
  const int sends = Calls(HostMethod_SendToOrganizer);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_SendDayOneDay, &why)) << why.toStdString();
  SetWorkStepHook(nullptr);
  SetWorkBoxMoment(-1);
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
  GetPartsApp()->WriteProfileInt("CommProp", "LineType", 0);
  EXPECT_EQ(shown, QStringLiteral("送信するデータを集めています。"));
  EXPECT_GT(stoppedAt, 0u);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kEarlier) / 2);
  EXPECT_EQ(Calls(HostMethod_SendToOrganizer), sends);
  EXPECT_TRUE(m_boxes.empty());
}

// A print that comes while the strip's read is held reads the same folder through the window's database
// object: the strip's read is ended first, so that the strip still shows every period schedule of its months.
TEST_F(PlanerWindow, APrintDuringTheStripsReadLeavesTheStripWhole) {
  const CPIMTime februaryEnd = D(2026, 2, 14), aheadEnd = D(2027, 3, 2);
  const int32_t february = PutSchedule(D(2026, 2, 10), &februaryEnd);
  const int32_t ahead = PutSchedule(D(2027, 3, 1), &aheadEnd);
  CHeldStripRead held;
  ASSERT_NO_FATAL_FAILURE(OpenWithStripReadHeld(m_frame, held));

  const std::string pdf = korvtest::TestDir() + "/month.pdf";
  {
    CPdfChoice choice(pdf);
    ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_PrintMonth));
    EXPECT_TRUE(choice.warnings.empty());
  }
  EXPECT_GE(printtest::PdfPages(QString::fromStdString(pdf)), 1);
  held.open = true;
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  std::multiset<int32_t> shown;
  const CPIMPlannerRow& strip = Pane()->PeriodPage()->Rows()[0]->Row();
  for (size_t i = 0; i < strip.ItemCount(); ++i)
    if (strip.Item(i).kind == CPIMPlannerRow::kPeriod) shown.insert(strip.Item(i).id);
  EXPECT_EQ(shown, (std::multiset<int32_t>{february, m_period, ahead}));
}

// A period strip whose folder cannot be read (the strip's read meets an I/O error at its first statement)
// says so with the box the picture pane gives for its folder, 785, once for the read, while the window is
// on the screen; the window stays open, and a resize or a repaint says nothing more. It used to stay empty
// without a word. A reload that reads says nothing and shows the strip's schedule.
TEST_F(PlanerWindow, AStripWhoseFolderCannotBeReadSaysSoOnceAndTheWindowStaysOpen) {
  bool armed = false;
  CPIMPeriodSchedulePage::SetReloadGate([&armed] {
    if (!armed) SqlFaults::FailStatement(1);  // the next statement is the strip's read
    armed = true;
    return true;
  });
  bool onScreen = false;
  m_answer = [&](const CBoxRequest& r) {
    onScreen = m_frame && m_frame->isVisible();
    return r.defaultButton;
  };
  CMainFrame* frame = Open();
  CPIMPeriodSchedulePage::SetReloadGate(nullptr);
  SqlFaults::Clear();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(armed);
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
  EXPECT_TRUE(onScreen);
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  EXPECT_FALSE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, m_period));

  frame->resize(frame->width() + 120, frame->height() + 60);
  frame->repaint();
  QApplication::processEvents();
  EXPECT_TRUE(m_frame && m_frame->isVisible());
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));

  ASSERT_TRUE(userway::ChooseMenuCommand(frame, PlanerCmd_PlanRefresh));
  ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  EXPECT_TRUE(HasItem(Pane()->PeriodPage()->Rows()[0], CPIMPlannerRow::kPeriod, m_period));
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
}

// More period schedules than a strip's row may hold: the strip shows what it holds and says once that the
// planner's display cannot be made, and the window goes on answering.
TEST_F(PlanerWindow, AStripPastWhatARowHoldsSaysSoOnceAndShowsWhatItHolds) {
  for (int day = 1; day <= 4; ++day) {
    const CPIMTime end = D(2026, 5, day + 10);
    PutSchedule(D(2026, 5, day), &end);
  }
  CPIMPlannerRow::SetItemLimit(3);
  CMainFrame* frame = Open();
  CPIMPlannerRow::SetItemLimit(CPIMPlannerRow::kMaxItems);
  ASSERT_NE(frame, nullptr);
  EXPECT_THAT(m_boxes, testing::ElementsAre("プランナーの表示情報作成ができません。"));
  ASSERT_FALSE(Pane()->PeriodPage()->Rows().empty());
  EXPECT_EQ(Pane()->PeriodPage()->Rows()[0]->Row().ItemCount(), 3u);
  frame->repaint();
  QApplication::processEvents();
  EXPECT_TRUE(m_frame && m_frame->isVisible());
  EXPECT_EQ(m_boxes.size(), 1u);
}

// The plan print reads the plans of its months from a plan folder kept in the order the plans were made: the
// engine passes every plan that ends before them (20,000 here, a million for some). Its box answers all along:
// 中止 pressed a quarter of the way through them ends the job there, with no file written (the read passed
// them all inside the job before its first ask).
TEST_F(PlanerWindow, ThePlanPrintsBoxAnswersWhileItsReadPassesThePlansBeforeItsMonths) {
  constexpr int kBefore = 20000;
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kBefore, 2020, 1, 12));
  // More than the engine reads as the candidates of a date filter, so that it walks the folder's order.
  ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, 5000, 2026, 5, 1));
  ASSERT_NE(Open(), nullptr);
  SetPrintBoxMoment(0);
  const uint64_t before = CULDAEngine::MembersLooked();
  uint64_t stoppedAt = 0;
  SetPrintWorkHook([&] {
    const uint64_t looked = CULDAEngine::MembersLooked() - before;
    if (stoppedAt != 0 || looked < kBefore / 4) return;
    stoppedAt = looked;
    PressPrintStop();
  });
  const std::string pdf = korvtest::TestDir() + "/plans.pdf";
  {
    CPdfChoice choice(pdf);
    QString why;
    EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_PrintPlans, &why)) << why.toStdString();
    EXPECT_TRUE(choice.warnings.empty());
  }
  SetPrintWorkHook(nullptr);
  SetPrintBoxMoment(-1);
  EXPECT_GT(stoppedAt, 0u);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kBefore) / 2) << "stopped at " << stoppedAt;
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, PlanPrintsEndInPdfPages) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  PutDetail(m_folder, D(2026, 5, 4), D(2026, 5, 6), 0);
  struct Case {
    const char* name;
    UINT command;
  };
  const Case cases[] = {{"plans", PlanerCmd_PrintPlans},   {"detail plan", PlanerCmd_PrintDetailPlan},
                        {"day", PlanerCmd_PrintDay},       {"week", PlanerCmd_PrintWeek},
                        {"month", PlanerCmd_PrintMonth},   {"screen", PlanerCmd_PlanScreenPrint}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = korvtest::TestDir() + "/" + c.name + ".pdf";
    CPdfChoice choice(pdf);
    if (c.command == PlanerCmd_PrintDetailPlan) ChooseFirstPlanSoon();
    frame->OnCommand(c.command);
    EXPECT_TRUE(choice.warnings.empty());
    EXPECT_GE(printtest::PdfPages(QString::fromStdString(pdf)), 1);
  }
}

TEST_F(PlanerWindow, MenusAndToolBarFollowThePaneAndTheMode) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->toolBarArea(frame->ToolBar()), Qt::LeftToolBarArea);
  frame->UpdateCommands();
  EXPECT_TRUE(frame->MenuAction(PlanerCmd_ModePlans, 0)->isChecked());
  EXPECT_TRUE(frame->MenuAction(PlanerCmd_PlansAndSchedules, 0)->isChecked());
  EXPECT_FALSE(frame->MenuAction(PlanerCmd_Help, 0)->isEnabled());  // no help viewer
  EXPECT_EQ(frame->MenuAction(PlanerCmd_IconMedium, 0), nullptr);   // the picture bar's item
  frame->OnCommand(PlanerCmd_SchedulesOnly);
  EXPECT_EQ(Pane()->DrawMode(), 103);
  EXPECT_FALSE(Pane()->PlanPage()->isVisible());
  frame->UpdateCommands();
  EXPECT_TRUE(frame->MenuAction(PlanerCmd_SchedulesOnly, 0)->isChecked());
  EXPECT_FALSE(frame->MenuAction(PlanerCmd_AllPlansView, 0)->isEnabled());
  frame->OnCommand(PlanerCmd_PlansAndSchedules);
  EXPECT_TRUE(Pane()->PlanPage()->isVisible());
  // The tool bar goes and comes back; its item follows.
  frame->OnCommand(PlanerCmd_PlanToolBar);
  EXPECT_TRUE(frame->ToolBar()->isHidden());
  frame->UpdateCommands();
  EXPECT_FALSE(frame->MenuAction(PlanerCmd_PlanToolBar, 0)->isChecked());
  frame->OnCommand(PlanerCmd_PlanToolBar);
  EXPECT_FALSE(frame->ToolBar()->isHidden());
  // Mode 3 from the picture bar: both bars mark it, each with its own item.
  frame->OnCommand(PlanerCmd_ModePictures);
  EXPECT_EQ(frame->ShownMenuBar(), 1);
  frame->OnCommand(PlanerCmd_PicBoth);
  frame->UpdateCommands();
  EXPECT_TRUE(frame->MenuAction(PlanerCmd_PicBoth, 1)->isChecked());
  EXPECT_FALSE(frame->MenuAction(PlanerCmd_ModePictures, 1)->isChecked());
  EXPECT_TRUE(frame->MenuAction(PlanerCmd_IconMedium, 1)->isChecked());
  frame->OnCommand(PlanerCmd_IconLarge);
  frame->UpdateCommands();
  EXPECT_TRUE(frame->MenuAction(PlanerCmd_IconLarge, 1)->isChecked());
  EXPECT_FALSE(frame->MenuAction(PlanerCmd_IconMedium, 1)->isChecked());
}

TEST_F(PlanerWindow, ImportExportAndSendsReachTheirLibraries) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  auto wizardTitle = [frame](UINT command) {
    QString title;
    QTimer::singleShot(0, [&title] {
      if (auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
        title = wizard->windowTitle();
        wizard->reject();
      }
    });
    frame->OnCommand(command);
    return title;
  };
  EXPECT_TRUE(wizardTitle(PlanerCmd_PlanExport).startsWith(QString::fromUtf8("Korvastel ｴｸｽﾎﾟｰﾄ")));
  EXPECT_TRUE(wizardTitle(PlanerCmd_PicImport).startsWith(QString::fromUtf8("Korvastel ｲﾝﾎﾟｰﾄ")));
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1}));
  // Sends hand the gathered list to the host, empty or not.
  const size_t before = m_log.methods.size();
  frame->OnCommand(PlanerCmd_SendAllPlans);
  frame->OnCommand(PlanerCmd_SendMonthBoth);
  EXPECT_EQ(std::count(m_log.methods.begin() + static_cast<long>(before), m_log.methods.end(),
                       HostMethod_SendToOrganizer),
            2);
  // Cancelling the plan choice of the detail print ends it with the windows enabled.
  m_log.uiStates.clear();
  QTimer::singleShot(0, [] {
    if (auto* d = dynamic_cast<CPlanPrintSelectDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  frame->OnCommand(PlanerCmd_PrintDetailPlan);
  ASSERT_FALSE(m_log.uiStates.empty());
  EXPECT_EQ(m_log.uiStates.back(), 1);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, AnotherDatabaseOpensItsPlanningWindow) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ChooseInNextDatabaseChoice(second);
  frame->OnCommand(PlanerCmd_PlanOtherDatabase);
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened.back().db, second);
  EXPECT_EQ(m_log.opened.back().kind, 2);
}

TEST_F(PlanerWindow, AHiddenPictureMissesItsNoticesAndReadsAgainWhenShown) {
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  std::filesystem::create_directories(folder);
  QImage blue(40, 20, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(QString::fromStdString(folder + "/note.jpg")));
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->WindowMode(), 1);
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
  ASSERT_TRUE(m_obj.SetFilename("note.jpg"));
  ASSERT_TRUE(m_obj.SetDisplayDate(D(2026, 5, 7, 9)));
  int32_t note = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &note), KIT_OK);
  }
  m_obj.BeginAdviseData();
  auto shown = [frame, note] {
    for (CPIMPictureList* w : frame->PicturePane()->Page()->MonthWindows())
      if (const CPIMDayItems* d = w->DayItems(7))
        for (uint32_t id : d->ids)
          if (id == static_cast<uint32_t>(note)) return true;
    return false;
  };
  // Whatever the notice set going has ended: it was handled (posted before
  // the drain's mark), and a read of the days it started is over.
  ASSERT_TRUE(korvtest::DrainPosted());
  ASSERT_TRUE(WaitFor([frame] { return !frame->PicturePane()->Loading(); }));
  EXPECT_FALSE(shown());
  frame->OnCommand(PlanerCmd_ModeBoth);
  QApplication::processEvents();
  EXPECT_THAT(m_boxes, ::testing::IsEmpty());
  EXPECT_EQ(frame->WindowMode(), 3);
  EXPECT_TRUE(shown());
}

TEST_F(PlanerWindow, HostEventsReachBothPanes) {
  int32_t folder = 0;
  const int32_t secret = PutPlan(D(2026, 5, 4), D(2026, 5, 6), 1, &folder);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_PLAN, secret), KIT_OK);
  ASSERT_TRUE(m_obj.SetSecret(1));
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
    int32_t same = secret;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_PLAN, &same), KIT_OK);
  }
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3));
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  auto fire = [frame](int32_t id, std::initializer_list<int32_t> args) {
    CHostEvent e;
    e.id = id;
    int i = 0;
    for (int32_t a : args) e.args[i++] = a;
    frame->Ostra()->FireHostEvent(e);
  };
  ASSERT_TRUE(HasItem(Pane()->PlanPage()->Rows()[1], CPIMPlannerRow::kPlan, secret));
  m_log.secretModes[m_db] = 1;
  fire(HostEvent_SecretModeChange, {});
  EXPECT_FALSE(HasItem(Pane()->PlanPage()->Rows()[1], CPIMPlannerRow::kPlan, secret));
  // A date far away, centred in both panes.
  fire(HostEvent_DateChange, {2030, 3, 15, 0});
  EXPECT_EQ(Pane()->Axis().CurrentDate().PIMTimeToLong(), 20300315);
  EXPECT_LE(L(Pane()->Axis().RangeStart()), 20300315);
  EXPECT_GE(L(Pane()->Axis().RangeEnd()), 20300315);
  EXPECT_LE(L(frame->PicturePane()->Axis().RangeStart()), 20300315);
  EXPECT_GE(L(frame->PicturePane()->Axis().RangeEnd()), 20300315);
  // A date outside the years the window knows changes nothing.
  fire(HostEvent_DateChange, {1800, 1, 1, 0});
  EXPECT_EQ(Pane()->Axis().CurrentDate().PIMTimeToLong(), 20300315);
  fire(HostEvent_UIChangeState, {0});
  EXPECT_FALSE(frame->isEnabled());
  fire(HostEvent_UIChangeState, {2});
  EXPECT_FALSE(frame->isEnabled());
  fire(HostEvent_UIChangeState, {1});
  EXPECT_TRUE(frame->isEnabled());
  fire(HostEvent_QueryClose, {});
  QApplication::processEvents();
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(Setting("MainFrame", "windowMode"), 3);
}

TEST_F(PlanerWindow, ExportWritesTheRecordsToAFile) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const std::string dir = korvtest::TestDir() + "/export";
  std::filesystem::create_directories(dir);
  // The user goes through the wizard with its choices as offered, naming the file.
  QTimer driver;
  int steps = 0;
  std::vector<int> pages;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
    if (!wizard) return;
    const int page = wizard->currentId();
    if (pages.empty() || pages.back() != page) pages.push_back(page);
    // Only the steps the driver takes count towards its limit, never its
    // looks while the export runs, however long that takes.
    if (page == 4) return;  // the export runs
    if (++steps > 400) return;
    if (page == 2) {
      if (auto* name = wizard->currentPage()->findChild<QLineEdit*>()) name->setText(QString::fromStdString(dir + "/plans"));
    }
    if (page == 5) {
      wizard->accept();
      return;
    }
    wizard->next();
  });
  driver.start(20);
  frame->OnCommand(PlanerCmd_PlanExport);
  driver.stop();
  ASSERT_GE(pages.size(), 5u);
  EXPECT_THAT(std::vector<int>(pages.begin(), pages.begin() + 4), ::testing::ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(pages.back(), 5);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("plans", 0) == 0 && entry.file_size() > 0)
      written.push_back(entry.path().string());
  ASSERT_EQ(written.size(), 1u);
  std::ifstream in(written[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The kind the wizard offers first is the schedules: the fixture's are in the file.
  EXPECT_NE(bytes.find("schedule"), std::string::npos);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PlanerWindow, BothPanesFollowEachOtherAndAPictureMovesToAnotherDay) {
  std::string folder;
  ASSERT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
  std::filesystem::create_directories(folder);
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(folder + "/red.jpg")));
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
  ASSERT_TRUE(m_obj.SetFilename("red.jpg"));
  ASSERT_TRUE(m_obj.SetDisplayDate(D(2026, 5, 7, 9)));
  int32_t picture = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &picture), KIT_OK);
  }
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3));
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->WindowMode(), 3);
  CViewMDIFrame* pictures = frame->PicturePane();
  ASSERT_TRUE(pictures->isVisible());
  ASSERT_TRUE(Pane()->isVisible());
  // The picture pane follows the plan pane's axis.
  frame->OnCommand(PlanerCmd_PlanYearBack);
  frame->OnCommand(PlanerCmd_PlanYearAhead);
  // Ctrl held over the pages, the wheel turned, Ctrl let go: one zoom gesture.
  const QPoint centre = Pane()->Layout().planPage.center();
  QCursor::setPos(Pane()->mapToGlobal(centre));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(Pane(), &down);
  QWheelEvent wheel(QPointF(centre), QPointF(Pane()->mapToGlobal(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Pane(), &wheel);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(Pane(), &up);
  EXPECT_EQ(L(pictures->Axis().RangeStart()), L(Pane()->Axis().RangeStart()));
  EXPECT_EQ(pictures->Axis().BaseWidth(), Pane()->Axis().BaseWidth());

  auto mayWindow = [pictures]() -> CPIMPictureList* {
    for (CPIMPictureList* w : pictures->Page()->MonthWindows())
      if (w->FirstShown().GetMonth() == 5) return w;
    return nullptr;
  };
  CPIMPictureList* month = mayWindow();
  ASSERT_NE(month, nullptr);
  const CPIMDayItems* day7 = month->DayItems(7);
  ASSERT_NE(day7, nullptr);
  EXPECT_EQ(day7->ids.front(), static_cast<uint32_t>(picture));
  const int y = month->RowHeight() / 2;
  const QPoint from(month->ColumnLeft(7) + 10, y), to(month->ColumnLeft(9) + 10, y);
  QTest::mousePress(month, Qt::LeftButton, {}, from);
  EXPECT_EQ(month->SelectedId(), picture);
  // A press in the picture pane makes its menu bar the shown one.
  EXPECT_EQ(frame->ShownMenuBar(), 1);
  QTest::mouseMove(month, QPoint(month->ColumnLeft(8) + 10, y));
  QTest::mouseMove(month, to);
  QTest::mouseRelease(month, Qt::LeftButton, {}, to);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CPIMTime shown;
  ASSERT_EQ(other.GetTip(m_db, 0, picture), KIT_OK);
  ASSERT_TRUE(other.GetDisplayDate(shown));
  EXPECT_EQ(L(shown), 20260509);
  // The window handed the notice back to its own picture pane, which reads the day between events.
  ASSERT_TRUE(WaitFor([&] { return !frame->PicturePane()->DocumentsDue(); }));
  ASSERT_NE(mayWindow(), nullptr);
  const CPIMDayItems* day9 = mayWindow()->DayItems(9);
  ASSERT_NE(day9, nullptr);
  EXPECT_EQ(day9->ids.front(), static_cast<uint32_t>(picture));
  EXPECT_TRUE(m_boxes.empty());
}

// The period schedules the cache holds, in its order.
std::vector<int32_t> HeldIds(const CPIMPeriodScheduleData& cache) {
  std::vector<int32_t> ids;
  for (int i = 0; i < cache.GetSize(); ++i) ids.push_back(cache[i]->tipID);
  return ids;
}

bool InStartEndOrder(const CPIMPeriodScheduleData& cache) {
  for (int i = 1; i < cache.GetSize(); ++i) {
    const auto& a = *cache[i - 1];
    const auto& b = *cache[i];
    if (b.start < a.start || (b.start == a.start && b.end < a.end)) return false;
  }
  return true;
}

// 表示 → １年前へジャンプ over a year of period schedules the window did not hold: they are read and put
// among those it holds in one merge, not each moved in front of all of them (which made a far move of the
// axis over a million schedules freeze the window for half a minute). And back again to where it was.
TEST_F(PlanerWindow, AYearJumpOverManyPeriodSchedulesPutsThemInOnce) {
  constexpr int kEach = 400;
  std::vector<int32_t> earlier, held;
  // Ten months before the window opened, all ending before it; and the year and a half it opens on.
  auto spread = [](CPIMTime first, int months) {
    return [first, months](int i) {
      korvfill::CScheduleFields f;
      f.kind = TIPFLAG_PERIODSCHEDULE;
      f.start = first.CalculateDate(static_cast<long>(i) * months * 30 / kEach);
      f.end = f.start.CalculateDate(i % 3);
      f.timeMode = 1;
      f.memo = "period " + std::to_string(i);
      return f;
    };
  };
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, kEach, spread(D(2024, 6, 1), 10), &earlier),
            KIT_OK);
  ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_PERIODSCHEDULE, kEach, spread(D(2025, 6, 1), 18), &held),
            KIT_OK);
  // Those the walks meet again: one from before every window into both, and some on the last days of the
  // windows the jumps leave.
  const CPIMTime longEnd = D(2025, 8, 1);
  const int32_t across = PutSchedule(D(2024, 1, 1), &longEnd);
  for (const CPIMTime& day : {D(2026, 5, 31), D(2027, 5, 31), D(2026, 4, 30), D(2027, 4, 30)}) {
    const CPIMTime end = day.CalculateDate(3);
    PutSchedule(day, &end);
  }
  ASSERT_NE(Open(), nullptr);
  const CPIMPeriodScheduleData& cache = Pane()->PeriodPage()->Cache();
  const std::vector<int32_t> before = HeldIds(cache);
  ASSERT_GE(cache.SearchData(across), 0);
  for (int32_t id : earlier) ASSERT_LT(cache.SearchData(id), 0) << "held before the jump";
  ASSERT_GE(cache.SearchData(held.front()), 0);

  const int year = Pane()->Axis().RangeStart().GetYear();
  QString why;
  // A jump into months the strip does not hold reads them between events: what it holds is looked at once
  // that read is in, however many turns of the loop it took.
  auto jump = [&](UINT command) {
    ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, command, &why)) << why.toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Pane()->Loading(); }, 60000)) << "the strip's read never ended";
  };
  const size_t looked = cache.EntryLooks();
  ASSERT_NO_FATAL_FAILURE(jump(PlanerCmd_PlanYearBack));
  const size_t looks = cache.EntryLooks() - looked;
  EXPECT_EQ(Pane()->Axis().RangeStart().GetYear(), year - 1);
  for (int32_t id : earlier) EXPECT_GE(cache.SearchData(id), 0) << id;
  EXPECT_TRUE(InStartEndOrder(cache));
  const std::vector<int32_t> after = HeldIds(cache);
  EXPECT_EQ(std::set<int32_t>(after.begin(), after.end()).size(), after.size()) << "a schedule held twice";
  // The jump and the strip's fill look at each schedule a few times (read into the window and put in order,
  // walked for the rows), counted where the cache holds them, whichever walk it is; a read that put each in
  // its place, or put the whole window in order again for each, looked at hundreds for each.
  EXPECT_LE(looks, 16 * after.size()) << "the schedules read were put in order one by one";

  ASSERT_NO_FATAL_FAILURE(jump(PlanerCmd_PlanYearAhead));
  EXPECT_EQ(Pane()->Axis().RangeStart().GetYear(), year);
  EXPECT_EQ(HeldIds(cache), before);
  // Once more back and forth: the same schedules each time.
  ASSERT_NO_FATAL_FAILURE(jump(PlanerCmd_PlanYearBack));
  EXPECT_EQ(HeldIds(cache), after);
  ASSERT_NO_FATAL_FAILURE(jump(PlanerCmd_PlanYearAhead));
  EXPECT_EQ(HeldIds(cache), before);
  EXPECT_TRUE(m_boxes.empty());
}

// Plans imported with a position column land in one row. The planning view's first read takes each plan
// once: what a row holds is known without a scan of the row for every plan read, and the row is put in
// order in one merge; the row shows every plan.
TEST_F(PlanerWindow, ManyPlansInOneRowAreReadInOnePass) {
  constexpr int kPlans = 300;
  std::vector<int32_t> plans;
  ASSERT_EQ(korvfill::FillRecords(
                m_obj, m_db, FUKURO_PLAN, kPlans,
                [](CULDAObj& o, int i) {
                  // Made in an order that is not the start order, as a file may list them.
                  const CPIMTime start = D(2026, 4, 1).CalculateDate((i * 37) % 60);
                  return o.SetTipFlag(TIPFLAG_PLAN) && o.SetMemo("plan " + std::to_string(i)) &&
                         o.SetStartTime(start, 1) && o.SetEndTime(start.CalculateDate(40), 1) &&
                         o.SetDisplayPosition(0);
                },
                &plans),
            KIT_OK);
  ASSERT_NE(Open(), nullptr);
  ASSERT_FALSE(Pane()->PlanPage()->Rows().empty());
  CPIMPlanner* row = Pane()->PlanPage()->Rows()[0];
  for (int32_t id : plans) EXPECT_TRUE(HasItem(row, CPIMPlannerRow::kPlan, id)) << id;
  EXPECT_TRUE(HasItem(row, CPIMPlannerRow::kPlan, m_plan));
  const CPIMPlanData& cache = Pane()->PlanPage()->Plans();
  const auto& held = cache.Row(0);
  ASSERT_EQ(held.size(), static_cast<size_t>(kPlans + 1));
  for (size_t i = 1; i < held.size(); ++i)
    EXPECT_FALSE(held[i]->start < held[i - 1]->start ||
                 (held[i]->start == held[i - 1]->start && held[i]->end < held[i - 1]->end))
        << i;
  // Since the cache was made: the first read, and the walks of the window's first layouts, a few looks at
  // each plan, counted where the rows hold them, whichever walk it is; a scan of the row for each plan read
  // (and an insert of each in its place) looked at hundreds each.
  EXPECT_LE(cache.EntryLooks(), 32 * held.size()) << "each plan read was looked for in its row";
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace planningtest
