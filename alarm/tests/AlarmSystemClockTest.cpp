// The real clock's timers: one shot per id, replaced by setting the id
// again, gone when killed.
#include "AlarmSystemClock.h"
#include "ClockScope.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include <vector>

namespace {

TEST(SystemAlarmClock, TimersFireOnceAndKilledOnesNever) {
  CSystemAlarmClock clock;
  std::vector<uint32_t> fired;
  clock.SetHandlers([&](uint32_t id) { fired.push_back(id); }, {});
  ASSERT_TRUE(clock.SetTimer(7, 20));
  ASSERT_TRUE(clock.SetTimer(8, 20));
  ASSERT_TRUE(clock.SetTimer(9, 5000));
  ASSERT_TRUE(clock.SetTimer(9, 10));  // replaces the first
  clock.KillTimer(8);
  // Both come, however late the loop comes round.
  ASSERT_TRUE(korvtest::WaitFor([&fired] { return fired.size() >= 2; }, 30000));
  // Timers of one thread fire in the order they fall due: a mark set now
  // for 50 ms fires after the killed 8 (due at 20 ms) and after a second
  // firing of 7 or 9 (due 20 ms or less after their first) would have,
  // however late the loop comes round.
  bool marked = false;
  QTimer mark;
  mark.setSingleShot(true);
  mark.setTimerType(Qt::PreciseTimer);
  QObject::connect(&mark, &QTimer::timeout, [&marked] { marked = true; });
  mark.start(50);
  ASSERT_TRUE(korvtest::WaitFor([&marked] { return marked; }, 30000));
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (std::vector<uint32_t>{7, 9}));
  EXPECT_FALSE(clock.SetTimer(1, -1));
  EXPECT_GT(clock.Now().GetTime(), 0);
}

// The clock's now is the kit's now (the wall clock's fields, daylight
// saving included), to the millisecond.
TEST(SystemAlarmClock, NowIsTheKitsNowInMilliseconds) {
  const struct {
    const char* zone;
    int64_t instant;
  } cases[] = {{"JST-9", 1784116800}, {"Europe/Berlin", 1784116800}, {"Europe/Berlin", 1768478400}};
  CSystemAlarmClock clock;
  for (const auto& c : cases) {
    korvtest::CClockScope pinned(c.zone, c.instant);
    EXPECT_EQ(clock.NowMs(), CPIMTime::GetTickCount().GetTime() * 1000) << c.zone << " " << c.instant;
    EXPECT_EQ(clock.Now().GetTime(), CPIMTime::GetTickCount().GetTime());
  }
}

}  // namespace
