// Two programs on one data folder: the other one deletes a record the
// planning window still shows (its notice never reaches this program). The
// person double-clicks it where it shows: a plan's bar, a period schedule's
// bar, a one-day schedule in the month panel, a picture. One box says the
// record is not there; no window is asked of the host (none that would start
// empty, and no second box saying a window could not be opened); what showed
// the record lets it go, as after a delete made here; and nothing is written.
#include "PIMDocMonth.h"
#include "PIMPictureList.h"
#include "PIMPlanPage.h"
#include "PIMPeriodSchedulePage.h"
#include "PlanerWindowFixture.h"
#include "RecordFill.h"
#include "UserWay.h"
#include "ViewMDIFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace planningtest {
namespace {

enum class EGoneShown { kPlanBar, kPeriodBar, kDayEntry, kPicture };

struct CGoneCase {
  const char* name;
  EGoneShown where;
  // The pointer rests on the bar until its balloon shows before the double
  // click: the press then looks for the record itself.
  bool hoverFirst;
};

void PrintTo(const CGoneCase& c, std::ostream* out) { *out << c.name; }

class PlanerGoneRecord : public PlanerWindow, public testing::WithParamInterface<CGoneCase> {
 protected:
  void SetUp() override {
    PlanerWindow::SetUp();
    m_picture = PutPicture(m_obj, m_db, "red.jpg", 7);
    // Both panes: the plans and schedules, and the pictures.
    ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "MainFrame", "windowMode", 3));
    m_answer = [this](const CBoxRequest& r) {
      m_said.push_back(Cp932ToUtf8(r.text));
      return r.defaultButton;
    };
  }

  int32_t RecordOf(EGoneShown where) const {
    switch (where) {
      case EGoneShown::kPlanBar: return m_plan;
      case EGoneShown::kPeriodBar: return m_period;
      case EGoneShown::kDayEntry: return m_day;
      case EGoneShown::kPicture: return m_picture;
    }
    return 0;
  }
  int32_t FolderOf(EGoneShown where) const {
    switch (where) {
      case EGoneShown::kPlanBar: return FUKURO_PLAN;
      case EGoneShown::kPeriodBar: return FUKURO_PERIODSCHEDULE;
      case EGoneShown::kDayEntry: return FUKURO_DAYSCHEDULE;
      case EGoneShown::kPicture: return FUKURO_DOCUMENT;
    }
    return 0;
  }

  CPIMPlanner* PlanRow() { return Pane()->PlanPage()->Rows().front(); }
  CPIMPlanner* PeriodRow() { return Pane()->PeriodPage()->Rows().front(); }
  CPIMPictureList* MayPictures() {
    for (CPIMPictureList* w : m_frame->PicturePane()->Page()->MonthWindows())
      if (w->FirstShown().GetMonth() == 5) return w;
    return nullptr;
  }

  // Whether the window shows the record now.
  bool Shows(EGoneShown where, int32_t id) {
    switch (where) {
      case EGoneShown::kPlanBar: return HasItem(PlanRow(), CPIMPlannerRow::kPlan, id);
      case EGoneShown::kPeriodBar: return HasItem(PeriodRow(), CPIMPlannerRow::kPeriod, id);
      case EGoneShown::kDayEntry:
        for (const auto& d : MayPanel()->Days())
          for (uint32_t shown : d.ids)
            if (shown == static_cast<uint32_t>(id)) return true;
        return false;
      case EGoneShown::kPicture: {
        const CPIMDayItems* day = MayPictures()->DayItems(7);
        if (!day) return false;
        for (uint32_t shown : day->ids)
          if (shown == static_cast<uint32_t>(id)) return true;
        return false;
      }
    }
    return false;
  }

  // Where a person double-clicks the record: the widget and the point in it.
  QWidget* PlaceOf(EGoneShown where, QPoint* at) {
    switch (where) {
      case EGoneShown::kPlanBar: {
        CPIMPlanner* row = PlanRow();
        *at = QPoint(row->Row().XOfDate(D(2026, 5, 7)), row->Row().BarY());
        return row;
      }
      case EGoneShown::kPeriodBar: {
        CPIMPlanner* row = PeriodRow();
        *at = QPoint(row->Row().XOfDate(D(2026, 5, 6)), row->Row().BarY());
        return row;
      }
      case EGoneShown::kDayEntry:
        // In the page's coordinates: the month's panels are made anew as an
        // entry leaves, the page stays.
        *at = MayPanel()->mapToParent(DayPoint(MayPanel(), 7, 3 + MayPanel()->LineHeight() / 2));
        return Pane()->DayPage();
      case EGoneShown::kPicture:
        *at = QPoint(MayPictures()->ColumnLeft(7) + 20, MayPictures()->RowHeight() / 3);
        return MayPictures();
    }
    return nullptr;
  }

  int32_t m_picture = 0;
  std::vector<std::string> m_said;
};

TEST_P(PlanerGoneRecord, OneBoxSaysSoNothingOpensAndTheRecordLeaves) {
  const CGoneCase& c = GetParam();
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return MayPanel()->LineHeight() > 0; }));
  const int32_t gone = RecordOf(c.where);
  ASSERT_TRUE(Shows(c.where, gone));
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FolderOf(c.where), CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  QApplication::processEvents();
  ASSERT_TRUE(Shows(c.where, gone)) << "the window heard of the other program's delete";
  const std::vector<uint32_t> stored = Folder(FolderOf(c.where));

  QPoint at;
  QWidget* place = PlaceOf(c.where, &at);
  ASSERT_NE(place, nullptr);
  QString why;
  if (c.hoverFirst) {
    ASSERT_TRUE(userway::Move(place, at - QPoint(1, 0), Qt::NoButton, &why)) << why.toStdString();
    ASSERT_TRUE(userway::Move(place, at, Qt::NoButton, &why)) << why.toStdString();
    ASSERT_TRUE(static_cast<CPIMPlanner*>(place)->BalloonVisible());
  }
  ASSERT_TRUE(userway::DoubleClick(place, at, Qt::LeftButton, {}, &why)) << why.toStdString();

  EXPECT_EQ(m_boxes, std::vector<std::string>{"771"});
  ASSERT_EQ(m_said.size(), 1u);
  EXPECT_NE(m_said[0].find("データが見つかりません"), std::string::npos) << m_said[0];
  EXPECT_NE(m_said[0].find("5003"), std::string::npos) << m_said[0];
  EXPECT_TRUE(m_log.opened.empty()) << "a window was asked for, kind " << m_log.opened.front().kind;
  EXPECT_TRUE(WaitFor([&] { return !Shows(c.where, gone); })) << "the record is still shown";
  EXPECT_EQ(m_boxes.size(), 1u);
  EXPECT_TRUE(m_log.opened.empty());
  EXPECT_EQ(Folder(FolderOf(c.where)), stored);
}

INSTANTIATE_TEST_SUITE_P(Planning, PlanerGoneRecord,
                         testing::Values(CGoneCase{"PlanBarAfterItsBalloon", EGoneShown::kPlanBar, true},
                                         CGoneCase{"PlanBarAtOnce", EGoneShown::kPlanBar, false},
                                         CGoneCase{"PeriodBarAtOnce", EGoneShown::kPeriodBar, false},
                                         CGoneCase{"DayEntry", EGoneShown::kDayEntry, false},
                                         CGoneCase{"Picture", EGoneShown::kPicture, false}),
                         [](const testing::TestParamInfo<CGoneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace planningtest
