// The one-day window on a crowded day, driven as a person does: the work of
// showing a day of many one-day schedules, counted, and a day that many
// period schedules cover, read while the window answers.
#include "CommandFrame.h"
#include "ModuleWindows.h"
#include "PIMDailyWindow.h"
#include "PIMDayScheduleData.h"
#include "PIMTimeBarWindow.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "TolvenCommands.h"
#include "TolvenFrame.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "UserWay.h"

#include <QApplication>

namespace tolventest {
namespace {

class TolvenCrowdedDay : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  // n one-day schedules on day, a minute apart from 08:00 for ten hours (the hours the time bar shows), each
  // with a time.
  void FillDay(const CPIMTime& day, int n) {
    ASSERT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, n, [&day](int i) {
                korvfill::CScheduleFields f;
                f.start = CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 8 + i % 600 / 60, i % 60, 0);
                f.end = f.start;
                f.memo = "entry " + std::to_string(i);
                return f;
              }),
              KIT_OK);
  }
  CTolvenView* OpenOn(const CPIMTime& day) {
    GetPartsApp()->SetCurrentDate(day);
    return OpenWindow(NewOneDayFrame, OneDayViewOf);
  }
  static void Choose(CTolvenView* view, UINT command) {
    QString why;
    EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), command, &why)) << why.toStdString();
  }
};

// Opening the window on a day and coming back to it after a move to the next day looks at the day's entries
// a few times each: twice the entries, about twice the looks (the time bar counted the whole day again for
// each entry it placed, the square of the day: 40 s and more at 100,000). What the window shows is the day.
TEST_F(TolvenCrowdedDay, ShowingADayOfManyEntriesLooksAtEachAFewTimes) {
  const CPIMTime small(2025, 6, 10, 0, 0, 0), large(2025, 6, 20, 0, 0, 0);
  constexpr int kEntries = 400;
  FillDay(small, kEntries);
  FillDay(large, 2 * kEntries);
  size_t looks[2] = {};
  for (int pass = 0; pass < 2; ++pass) {
    const CPIMTime day = pass == 0 ? small : large;
    const size_t n = pass == 0 ? kEntries : 2 * kEntries;
    CTolvenView* view = OpenOn(day);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TimeBar()->Blocks().size(), n);
    Choose(view, DayCmd_NextDay);
    EXPECT_TRUE(view->TimeBar()->Blocks().empty());
    Choose(view, DayCmd_PreviousDay);
    EXPECT_EQ(view->ShownDate(), day);
    EXPECT_EQ(view->TimeBar()->Blocks().size(), n);
    looks[pass] = view->EntryList()->GetDayData()->EntryLooks();
    view->CloseWindow();
    QApplication::processEvents();
  }
  EXPECT_GT(looks[0], 0u);
  EXPECT_LE(looks[1], looks[0] * 5 / 2) << looks[0] << " looks for " << kEntries << " entries, " << looks[1]
                                        << " for " << 2 * kEntries;
}

}  // namespace
}  // namespace tolventest
