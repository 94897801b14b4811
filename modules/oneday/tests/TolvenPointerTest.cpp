// The one-day window under a person's pointer: its buttons' balloons let
// a press through and go when the pointer moves on or the window closes,
// and the remarks pane takes drops and gives drags in every display style,
// listing the day's records in their stored order.
#include "CodePage.h"
#include "CommandFrame.h"
#include "ModuleWindows.h"
#include "PIMBalloon.h"
#include "PIMBikouWindow.h"
#include "PIMButton.h"
#include "PIMDailyWindow.h"
#include "PIMList.h"
#include "QuenbyApp.h"
#include "TestDragWindows.h"
#include "TolvenCommands.h"
#include "TolvenFrame.h"
#include "TolvenRemarks.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "UserWay.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace tolventest {
namespace {

// Drives a real one-day window with simulated moves, clicks, drags and menu commands, then checks
// both what the window shows and what the database holds. The base set-up runs first, then the
// application's current date is set to m_day, so that a window opened afterwards starts on 15 June
// 2025. Records and remarks a window must show from the start are therefore stored before Open(),
// and the tests count on that date when they store records at hours of the same day.
class TolvenPointer : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    GetPartsApp()->SetCurrentDate(m_day);
  }
  // Each call makes a new frame. The result is null when the frame is not exposed, so callers
  // assert on it before touching the view.
  CTolvenView* Open() {
    CCommandFrame* frame = KeepExposed(NewOneDayFrame());
    return frame ? OneDayViewOf(frame) : nullptr;
  }
  // The pointer comes to rest on the button until its balloon shows.
  static bool RestOn(CTolvenView* v, CPIMButton* button) {
    QString why;
    // A move with no button held is a plain hover. ASSERT macros cannot be used in a function that
    // returns a value, so a failed move is recorded here and false lets the caller's ASSERT_TRUE
    // end the test.
    if (!userway::Move(button, button->rect().center(), Qt::NoButton, &why)) {
      ADD_FAILURE() << why.toStdString();
      return false;
    }
    return WaitFor([v] { return v->Balloon()->isVisible(); }, 3000);
  }
  // Reads the day's remarks through a database object of its own, so the answer comes from what is
  // stored and not from the window's state. 0 means the day has no remarks record yet.
  int32_t RemarksRecord() {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    tolven::CDayRemarks found;
    EXPECT_EQ(tolven::LoadDayRemarks(other, m_db, m_day, found), KIT_OK);
    return found.recordId;
  }

  CPIMTime m_day = CPIMTime(2025, 6, 15, 0, 0, 0);
};

TEST_F(TolvenPointer, APressAtThePointerUnderAButtonsBalloonReachesTheButton) {
  CTolvenView* v = Open();
  ASSERT_NE(v, nullptr);
  CPIMButton* next = v->Button(DayButton_Next);
  ASSERT_TRUE(RestOn(v, next));
  EXPECT_EQ(v->Balloon()->text(), QStringLiteral("翌日"));
  // A balloon lying over the pointer would take the press meant for the button below it.
  EXPECT_FALSE(v->Balloon()->geometry().contains(QCursor::pos()));
  QString why;
  ASSERT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(v->ShownDate(), CPIMTime(2025, 6, 16, 0, 0, 0));
  EXPECT_TRUE(FrameOf(v)->windowTitle().contains(QStringLiteral("16")));
}

TEST_F(TolvenPointer, TheNextDayBalloonGoesWhenThePointerMovesOnOrTheWindowCloses) {
  struct Case {
    const char* what;
    std::function<void(CTolvenView*)> then;
  };
  const Case cases[] = {
      {"the pointer moves onto the entry list",
       [](CTolvenView* v) {
         QWidget* list = v->EntryList();
         QString why;
         EXPECT_TRUE(userway::Move(list, list->rect().center(), Qt::NoButton, &why)) << why.toStdString();
       }},
      {"the window closes", [](CTolvenView* v) { FrameOf(v)->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTolvenView* v = Open();
    ASSERT_NE(v, nullptr);
    // QPointer turns null when the balloon is destroyed. Closing the window may hide the balloon
    // or delete it with the view, and the check below accepts either without touching a dead
    // object.
    QPointer<CPIMBalloon> balloon = v->Balloon();
    ASSERT_TRUE(RestOn(v, v->Button(DayButton_Next)));
    c.then(v);
    QApplication::processEvents();
    EXPECT_TRUE(!balloon || !balloon->isVisible());
  }
}

TEST_F(TolvenPointer, TheRemarksPaneListsTheDayInItsStoredOrder) {
  const int32_t a = PutDay(CPIMTime(2025, 6, 15, 9, 0, 0), CPIMTime(2025, 6, 15, 10, 0, 0), "朝");
  const int32_t b = PutDay(CPIMTime(2025, 6, 15, 11, 0, 0), CPIMTime(2025, 6, 15, 12, 0, 0), "昼");
  const int32_t c = PutDay(CPIMTime(2025, 6, 15, 18, 0, 0), CPIMTime(2025, 6, 15, 19, 0, 0), "夜");
  // The ids are linked in the order evening, morning, noon. A pane that sorted by time or by id
  // would show a, b, c and fail.
  const CSelectTips links{static_cast<uint32_t>(c), static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
  PutRemarks(m_day, links);
  CTolvenView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->RemarksPane()->List()->ShownTips(), (std::vector<int32_t>{c, a, b}));
}

TEST_F(TolvenPointer, TheRemarksPaneTakesADropAndGivesADragInEveryStyle) {
  CTolvenView* v = Open();
  ASSERT_NE(v, nullptr);
  CPIMList* list = v->RemarksPane()->List();
  ASSERT_TRUE(list->isVisible());
  korvtest::CTestDragSource source;
  ASSERT_TRUE(source.Open());
  korvtest::CTestDropTarget target;
  ASSERT_TRUE(target.Open());
  // Grows by one id a round. The remarks record must hold the same ids in drop order, so after the
  // third style it links all three and no earlier drop is lost.
  std::vector<uint32_t> attached;
  struct Style {
    UINT command;
    int style;
  };
  // The list style last, after the icon styles it must undo.
  const Style styles[] = {{DayCmd_DisplayMedium, CPIMList::kStyleMedium},
                          {DayCmd_DisplaySmall, CPIMList::kStyleSmall},
                          {DayCmd_DisplayList, CPIMList::kStyleList}};
  int hour = 8;
  for (const Style& s : styles) {
    SCOPED_TRACE(s.style);
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), s.command, &why)) << why.toStdString();
    ASSERT_EQ(list->GetViewStyle(), s.style);
    // A new record for each style, at 8, 9 and 10 o'clock: dropping one that is already linked
    // would not lengthen the list, and the drop could not be told from a lost one.
    const int32_t id = PutDay(CPIMTime(2025, 6, 15, hour, 0, 0), CPIMTime(2025, 6, 15, hour + 1, 0, 0), "予定");
    ++hour;
    source.OfferRecords(m_db, {static_cast<uint32_t>(id)});
    ASSERT_TRUE(userway::Drag(&source, source.Middle(), list->viewport(), QPoint(10, 10), Qt::LeftButton, {}, &why))
        << why.toStdString();
    QApplication::processEvents();
    attached.push_back(static_cast<uint32_t>(id));
    const int32_t record = RemarksRecord();
    ASSERT_NE(record, 0);
    EXPECT_EQ(LinksOf(record), attached);
    // And the day's records leave by a drag from the pane.
    ASSERT_GT(list->count(), 0);
    // Measured anew in each round, since both the style and the drop just made can move the first
    // item.
    const QRect first = list->visualItemRect(list->item(0));
    ASSERT_TRUE(userway::Click(list->viewport(), first.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    // The target is shared by the three rounds, so a drop is counted as a difference.
    const int dropsBefore = target.drops;
    ASSERT_TRUE(userway::Drag(list->viewport(), first.center(), &target, target.Middle(), Qt::LeftButton, {}, &why))
        << why.toStdString();
    EXPECT_EQ(target.drops, dropsBefore + 1);
    ASSERT_FALSE(target.lastIds.empty());
    EXPECT_EQ(target.lastIds[0], static_cast<uint32_t>(list->item(0)->data(Qt::UserRole).toInt()));
  }
  // Back in the list style the rows stand a line apart, not on the icon grid.
  ASSERT_GE(list->count(), 2);
  // Items laid side by side would give a step of 0, and icon cells stacked in a column a step of
  // several text lines. Only rows of text fall between the two bounds.
  const int step = list->visualItemRect(list->item(1)).top() - list->visualItemRect(list->item(0)).top();
  EXPECT_GT(step, 0);
  EXPECT_LT(step, 2 * list->fontMetrics().height());
}

}  // namespace
}  // namespace tolventest
