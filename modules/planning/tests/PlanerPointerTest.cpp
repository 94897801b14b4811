// The planning window driven as a person does, through the window system:
// the pointer where it lies on the screen, keys into the focused widget,
// commands from the menu bar. What the window then shows and what reached
// the database or the host is checked.
#include "FukuroScope.h"
#include "HostControl.h"
#include "HostIds.h"
#include "PIMBalloon.h"
#include "PIMDocMonth.h"
#include "PIMPlanPage.h"
#include "PIMPictureList.h"
#include "PlanerCommands.h"
#include "PlanerWindowFixture.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "UserWay.h"
#include "ViewMDIFrame.h"
#include "PostedDrain.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace planningtest {
namespace {

// A plan bar's x on a May day, in its row.
int BarX(CPIMPlanner* row, int day) { return row->Row().XOfDate(D(2026, 5, day)); }

// Hovers over a day of a row until its balloon shows (from the second move
// inside one day cell on), as a pointer resting there does.
void Hover(CPIMPlanner* row, int day) {
  QString why;
  const int y = row->Row().BarY();
  ASSERT_TRUE(userway::Move(row, QPoint(BarX(row, day) - 1, y), Qt::NoButton, &why)) << why.toStdString();
  ASSERT_TRUE(userway::Move(row, QPoint(BarX(row, day), y), Qt::NoButton, &why)) << why.toStdString();
  ASSERT_TRUE(row->BalloonVisible());
}

class PlanerPointer : public PlanerWindow {
 protected:
  // Where the pane is when no gesture runs: the axis does not move by
  // itself, and a right-button zoom changes the cell width.
  void ExpectTheAxisAtRest() {
    QString why;
    const planer::CPlanPaneLayout& l = Pane()->Layout();
    // The pointer, no button held, right of the pages: the axis stays.
    ASSERT_TRUE(userway::Move(Pane(), QPoint(l.pageRight + 6, l.dayPage.center().y()), Qt::NoButton, &why))
        << why.toStdString();
    // Nothing ticks to move it on, however late the loop comes round.
    EXPECT_FALSE(Pane()->AxisTicking());
    // A right-button zoom on the ruler takes.
    const int width = Pane()->Axis().BaseWidth();
    const QPoint at = l.ruler.center();
    ASSERT_TRUE(userway::Press(Pane(), at, Qt::RightButton, {}, &why)) << why.toStdString();
    ASSERT_TRUE(userway::Move(Pane(), at + QPoint(12, 0), Qt::RightButton, &why)) << why.toStdString();
    ASSERT_TRUE(userway::Move(Pane(), at + QPoint(24, 0), Qt::RightButton, &why)) << why.toStdString();
    ASSERT_TRUE(userway::Release(Pane(), at + QPoint(24, 0), Qt::RightButton, {}, &why)) << why.toStdString();
    EXPECT_NE(Pane()->Axis().BaseWidth(), width);
  }
};

// Acts on the plan choice once it is up: the menu that runs the command
// opens first, so the answer waits for the dialog.
class CWhenPlanChoice {
 public:
  explicit CWhenPlanChoice(std::function<void(CPlanPrintSelectDialog*)> act) : m_act(std::move(act)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* dialog = dynamic_cast<CPlanPrintSelectDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      m_timer.stop();
      m_act(dialog);
    });
    m_timer.start(20);
  }

 private:
  QTimer m_timer;
  std::function<void(CPlanPrintSelectDialog*)> m_act;
};

// Escape, or the focus going to another window, in the middle of a drag: the
// record keeps its dates and the pane stops its drag with it.
TEST_F(PlanerPointer, ADragGivenUpLeavesTheRecordAndTheAxisAtRest) {
  struct Case {
    const char* what;
    bool dayPage;   // the one-day schedule's drag (else a plan bar's)
    bool escape;    // Escape (else the focus lost)
  };
  const Case cases[] = {{"plan bar, Escape", false, true},
                        {"plan bar, focus lost", false, false},
                        {"one-day schedule, focus lost", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Open(), nullptr);
    QString why;
    QWidget* held = nullptr;
    QPoint at;
    if (c.dayPage) {
      CPIMDayList* may = MayPanel();
      ASSERT_NE(may, nullptr);
      ASSERT_TRUE(WaitFor([&] { return may->LineHeight() > 0; }));
      const int y = 3 + may->LineHeight() / 2;
      ASSERT_TRUE(userway::Press(may, DayPoint(may, 7, y), Qt::LeftButton, {}, &why)) << why.toStdString();
      ASSERT_EQ(Pane()->DayPage()->PressedId(), m_day);
      at = DayPoint(may, 9, y);
      held = may;
    } else {
      CPIMPlanner* row = Pane()->PlanPage()->Rows()[0];
      Hover(row, 7);
      const int y = row->Row().BarY();
      ASSERT_TRUE(userway::Press(row, QPoint(BarX(row, 7), y), Qt::LeftButton, {}, &why)) << why.toStdString();
      at = QPoint(BarX(row, 9), y);
      held = row;
    }
    ASSERT_TRUE(userway::Move(held, at, Qt::LeftButton, &why)) << why.toStdString();
    QWidget other;
    if (c.escape) {
      ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
    } else {
      other.setGeometry(m_frame->geometry().right() + 20, 40, 120, 80);
      other.show();
      other.activateWindow();
      ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &other; }));
      other.hide();
      m_frame->activateWindow();
      ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == m_frame; }));
    }
    ASSERT_TRUE(userway::Release(held, at, Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_EQ(L(Seen(m_plan).start), 20260503);
    EXPECT_EQ(L(Seen(m_day).start), 20260507);
    ExpectTheAxisAtRest();
    EXPECT_TRUE(m_boxes.empty());
    m_frame->CloseFrame();
    QApplication::processEvents();
  }
}

// A one-day schedule held past the right edge of the pages: the axis runs on
// under it, its balloon stays on the page, and the release puts it on the
// last day then shown.
TEST_F(PlanerPointer, AOneDayScheduleHeldPastThePagesScrollsTheAxis) {
  ASSERT_NE(Open(), nullptr);
  CPIMDayList* may = MayPanel();
  ASSERT_NE(may, nullptr);
  ASSERT_TRUE(WaitFor([&] { return may->LineHeight() > 0; }));
  QString why;
  const int y = 3 + may->LineHeight() / 2;
  ASSERT_TRUE(userway::Press(may, DayPoint(may, 7, y), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_TRUE(userway::Move(may, DayPoint(may, 8, y), Qt::LeftButton, &why)) << why.toStdString();
  // At the page's right edge the balloon stays inside the page.
  CPIMDayScheduleMonth* page = Pane()->DayPage();
  const QPoint edge(page->width() - 3, y);
  ASSERT_TRUE(userway::Move(page, edge, Qt::LeftButton, &why)) << why.toStdString();
  const CPIMBalloon& balloon = page->Balloon();
  ASSERT_TRUE(balloon.isVisible());
  const QRect pageOnScreen(page->mapToGlobal(QPoint(0, 0)), page->size());
  EXPECT_GE(balloon.geometry().left(), pageOnScreen.left() - 1);
  EXPECT_LE(balloon.geometry().right(), pageOnScreen.right() + 1);
  // Past the pages the axis moves on while the button is held.
  const CPIMTime end = Pane()->Axis().RangeEnd();
  const planer::CPlanPaneLayout& l = Pane()->Layout();
  const QPoint outside(l.pageRight + 6, l.dayPage.center().y());
  ASSERT_TRUE(userway::Move(Pane(), outside, Qt::LeftButton, &why)) << why.toStdString();
  EXPECT_TRUE(WaitFor([&] { return Pane()->Axis().RangeEnd() > end.CalculateDate(2); }));
  EXPECT_TRUE(Pane()->AxisTicking());
  // Its balloon names the day it would land on now, the last one shown.
  EXPECT_TRUE(balloon.isVisible());
  EXPECT_TRUE(balloon.text().startsWith(QStringLiteral("%1(").arg(Pane()->Axis().RangeEnd().GetDay(), 2)))
      << balloon.text().toStdString();
  ASSERT_TRUE(userway::Release(Pane(), outside, Qt::LeftButton, {}, &why)) << why.toStdString();
  const CSeen moved = Seen(m_day);
  EXPECT_EQ(L(moved.start), L(Pane()->Axis().RangeEnd()));
  EXPECT_EQ(moved.start.GetHour(), 10);
  // And at rest once the button is up.
  ExpectTheAxisAtRest();
  EXPECT_TRUE(m_boxes.empty());
}

// With both panes shown, a click in the plan page makes the plan pane the
// current one: its menus are the ones shown.
TEST_F(PlanerPointer, AClickInThePlanPageMakesItsMenusTheShownOnes) {
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3));
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  QString why;
  CPIMDocMonth* pictures = frame->PicturePane()->Page();
  ASSERT_TRUE(userway::Click(pictures, pictures->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_EQ(frame->ShownMenuBar(), 1);
  bool enabled = false, checked = false;
  EXPECT_FALSE(userway::MenuItemState(frame, PlanerCmd_PlansOnly, &enabled, &checked));
  // Row 2 holds no plan: the click lands on empty ground.
  ASSERT_GE(Pane()->PlanPage()->Rows().size(), 2u);
  CPIMPlanner* row = Pane()->PlanPage()->Rows()[1];
  ASSERT_TRUE(userway::Click(row, QPoint(BarX(row, 12), 2), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(frame->ShownMenuBar(), 0);
  ASSERT_TRUE(userway::MenuItemState(frame, PlanerCmd_PlansOnly, &enabled, &checked));
  EXPECT_TRUE(enabled);
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, PlanerCmd_PlansOnly, &why)) << why.toStdString();
  EXPECT_EQ(Pane()->DrawMode(), 102);
}

// A range drawn on empty ground shows in the new range's blue, whatever bar
// the pointer passed before, and asks for a plan over it.
TEST_F(PlanerPointer, ARangeDrawnOnEmptyGroundShowsInItsOwnColour) {
  int32_t folder = 0;
  // A red plan in row 2, hovered on the way.
  PutPlan(D(2026, 5, 4), D(2026, 5, 6), 1, &folder, "red", 0x0000FF);
  ASSERT_NE(Open(), nullptr);
  CPIMPlanner* row = Pane()->PlanPage()->Rows()[1];
  Hover(row, 5);
  // Empty ground a few days on, on the test screen still.
  Hover(row, 8);
  QString why;
  const int y = row->Row().BarY();
  ASSERT_TRUE(userway::Press(row, QPoint(BarX(row, 8), y), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_TRUE(userway::Move(row, QPoint(BarX(row, 9), y), Qt::LeftButton, &why)) << why.toStdString();
  ASSERT_TRUE(userway::Move(row, QPoint(BarX(row, 10), y), Qt::LeftButton, &why)) << why.toStdString();
  QApplication::processEvents();
  // What the screen shows along the bar line between the two days.
  const QImage shot = m_frame->screen()->grabWindow(m_frame->winId()).toImage();
  int blue = 0, red = 0;
  for (int x = BarX(row, 8) + 4; x < BarX(row, 10) - 4; ++x) {
    const QPoint p = row->mapTo(m_frame, QPoint(x, y));
    const QRgb c = shot.pixel(p) & 0xFFFFFF;
    blue += c == (qRgb(0, 0, 255) & 0xFFFFFF);
    red += c == (qRgb(255, 0, 0) & 0xFFFFFF);
  }
  EXPECT_GT(blue, 0);
  EXPECT_EQ(red, 0);
  ASSERT_TRUE(userway::Release(row, QPoint(BarX(row, 10), y), Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().kind, 17);
  EXPECT_EQ(m_log.props[HostProp_StartDate], 20260508);
  EXPECT_EQ(m_log.props[HostProp_EndDate], 20260510);
}

// A date the host asks for that does not exist moves neither pane; one
// that does moves both.
TEST_F(PlanerPointer, BothPanesTakeOnlyDatesThatExist) {
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3));
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  auto go = [frame](int y, int m, int d) {
    CHostEvent e;
    e.id = HostEvent_DateChange;
    e.args[0] = y;
    e.args[1] = m;
    e.args[2] = d;
    e.args[3] = 0;
    frame->Ostra()->FireHostEvent(e);
  };
  go(2027, 2, 31);
  EXPECT_EQ(L(Pane()->Axis().CurrentDate()), 20260506);
  EXPECT_EQ(L(frame->PicturePane()->Axis().CurrentDate()), 20260506);
  go(2027, 2, 28);
  EXPECT_EQ(L(Pane()->Axis().CurrentDate()), 20270228);
  EXPECT_EQ(L(frame->PicturePane()->Axis().CurrentDate()), 20270228);
}

// The plan choice among many plans: twenty lines at once, each whole, and
// typing a title's beginning goes to it.
TEST_F(PlanerPointer, ThePlanChoiceShowsTwentyLinesAndTypingFindsATitle) {
  std::vector<int32_t> folders(41);
  char title[24];
  for (int i = 0; i < 40; ++i) {
    std::snprintf(title, sizeof title, "plan %02d", i);
    PutPlan(D(2026, 6, 1), D(2026, 6, 9), i % 10, &folders[static_cast<size_t>(i)], title);
    if (i == 19) PutPlan(D(2026, 7, 1), D(2026, 7, 9), 0, &folders[40], "Zeta project");
  }
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  QString afterZ, afterPlan, afterPlan3, why, typing;
  int rowsShown = 0, cutLines = -1;
  CWhenPlanChoice answer([&](CPlanPrintSelectDialog* dialog) {
    QListWidget* list = dialog->List();
    korvtest::DrainPosted();  // what its showing posted (layout, focus) has been handled
    rowsShown = list->viewport()->height() / std::max(list->sizeHintForRow(0), 1);
    cutLines = list->horizontalScrollBar()->maximum();
    auto current = [list] { return list->currentItem() ? list->currentItem()->text() : QString(); };
    bool typed = userway::PressKeys(dialog, QKeySequence(Qt::Key_Z), &typing);
    afterZ = current();
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    typed = typed && userway::PressKeys(dialog, QKeySequence(Qt::Key_P, Qt::Key_L, Qt::Key_A, Qt::Key_N), &typing);
    afterPlan = current();
    typed = typed && userway::PressKeys(dialog, QKeySequence(Qt::Key_Space, Qt::Key_3), &typing);
    afterPlan3 = current();
    if (!typed || !userway::PressKeys(dialog, QKeySequence(Qt::Key_Return), &typing)) dialog->reject();
  });
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, PlanerCmd_DetailPlansView, &why)) << why.toStdString();
  EXPECT_TRUE(typing.isEmpty()) << typing.toStdString();
  EXPECT_GE(rowsShown, 20);
  EXPECT_EQ(cutLines, 0);
  EXPECT_TRUE(afterZ.endsWith(QStringLiteral("Zeta project"))) << afterZ.toStdString();
  // From the line after Zeta on: the first plan below it.
  EXPECT_TRUE(afterPlan.endsWith(QStringLiteral("plan 20"))) << afterPlan.toStdString();
  EXPECT_TRUE(afterPlan3.endsWith(QStringLiteral("plan 30"))) << afterPlan3.toStdString();
  EXPECT_EQ(Pane()->PlanView(), 2);
  EXPECT_EQ(Pane()->PlanFolder(), folders[30]);
}

// Printed from the menu: the layouts drawn across the page come on paper
// turned across, and the page set-up offers it so.
TEST_F(PlanerPointer, LandscapeLayoutsPrintOnPaperTurnedAcross) {
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  PutDetail(m_folder, D(2026, 5, 4), D(2026, 5, 6), 0);
  struct Case {
    const char* name;
    UINT command;
    bool landscape;
  };
  const Case cases[] = {{"day", PlanerCmd_PrintDay, false},
                        {"week", PlanerCmd_PrintWeek, true},
                        {"month", PlanerCmd_PrintMonth, true},
                        {"plans", PlanerCmd_PrintPlans, true},
                        {"detail plan", PlanerCmd_PrintDetailPlan, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = korvtest::TestDir() + "/turned " + c.name + ".pdf";
    CPdfChoice choice(pdf);
    // The detail plan print asks for its plan first: the first one listed.
    CWhenPlanChoice first([](CPlanPrintSelectDialog* dialog) {
      QListWidget* list = dialog->List();
      korvtest::DrainPosted();  // what its showing posted (layout, focus) has been handled
      if (list->count() == 0 ||
          !userway::DoubleClick(list->viewport(), list->visualItemRect(list->item(0)).center()))
        dialog->reject();
    });
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(frame, c.command, &why)) << why.toStdString();
    ASSERT_FALSE(choice.offered.empty());
    EXPECT_EQ(choice.offered.front(), c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const std::vector<QSizeF> pages = printtest::PdfPageSizes(QString::fromStdString(pdf));
    ASSERT_FALSE(pages.empty());
    for (const QSizeF& page : pages) {
      // A4: 595 x 842 points.
      EXPECT_NEAR(std::max(page.width(), page.height()), 842, 2);
      EXPECT_EQ(page.width() > page.height(), c.landscape) << page.width() << " x " << page.height();
    }
  }
}

// A double click on a picture in the picture pane opens its document.
TEST_F(PlanerPointer, DoubleClickingAPictureOpensItsDocument) {
  const int32_t picture = PutPicture(m_obj, m_db, "red.jpg", 7);
  ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3));
  CMainFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CPIMPictureList* month = nullptr;
  for (CPIMPictureList* w : frame->PicturePane()->Page()->MonthWindows())
    if (w->FirstShown().GetMonth() == 5) month = w;
  ASSERT_NE(month, nullptr);
  const CPIMDayItems* day = month->DayItems(7);
  ASSERT_NE(day, nullptr);
  ASSERT_EQ(day->ids.front(), static_cast<uint32_t>(picture));
  QString why;
  const QPoint at(month->ColumnLeft(7) + 20, month->RowHeight() / 3);
  ASSERT_TRUE(userway::DoubleClick(month, at, Qt::LeftButton, {}, &why)) << why.toStdString();
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened.back().kind, 21);
  EXPECT_TRUE(QString::fromStdString(Cp932ToUtf8(m_log.documentPath)).endsWith(QStringLiteral("red.jpg")))
      << m_log.documentPath;
  // The document was opened, not moved to another day.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CPIMTime shown;
  ASSERT_EQ(other.GetTip(m_db, 0, picture), KIT_OK);
  ASSERT_TRUE(other.GetDisplayDate(shown));
  EXPECT_EQ(L(shown), 20260507);
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace planningtest
