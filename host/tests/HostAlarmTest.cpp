// The alarm service inside the host: made at start on every database, it
// rings for an alarm that another window writes, and follows the host's
// secret mode.
#include "AlarmDialog.h"
#include "AlarmTestKit.h"
#include "Host.h"
#include "HostAlarm.h"

#include <QWidget>

namespace {

using alarmtest::WaitFor;
using alarmtest::WriteWithAlarm;

TEST(HostAlarm, RingsForAnAlarmWrittenByAnotherWindowAndFollowsTheSecretMode) {
  std::vector<std::string> sounds;
  auto oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  std::string name = "host";
  int32_t db = 0;
  ASSERT_EQ(writer.Create(name, &db), KIT_OK);

  CTestAlarmClock clock(CPIMTime(2026, 12, 14, 9, 0, 0));
  {
    CHost host;
    QWidget window;
    CHostAlarm alarm(host, &window, {db}, &clock);
    ASSERT_NE(alarm.Frame(), nullptr);
    ASSERT_NE(alarm.Frame()->FindDatabase(db), nullptr);

    // The schedule window writes a schedule with its alarm in ten minutes.
    ASSERT_TRUE(writer.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    ASSERT_TRUE(writer.SetStartTime(CPIMTime(2026, 12, 14, 9, 30, 0), 2));
    ASSERT_TRUE(writer.SetEndTime(CPIMTime(2026, 12, 14, 10, 0, 0), 2));
    ASSERT_TRUE(writer.SetMemo("meeting"));
    ASSERT_TRUE(writer.SetAlarm(1));
    ASSERT_TRUE(writer.SetAlarmTime(CPIMTime(2026, 12, 14, 9, 10, 0)));
    const int32_t id = WriteWithAlarm(writer, db, FUKURO_DAYSCHEDULE);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(WaitFor([&] { return alarm.Frame()->GetDataFromID(db, id) != nullptr; }));

    clock.Advance(10 * 60 * 1000);
    tagAlarmData* a = alarm.Frame()->GetDataFromID(db, id);
    ASSERT_NE(a->dialog, nullptr);
    EXPECT_TRUE(a->dialog->isVisible());
    EXPECT_EQ(sounds.size(), 1u);

    host.SetSecretMode(db, 1);
    EXPECT_EQ(alarm.Frame()->FindDatabase(db)->mode, 1);
  }
  SetWavePlayer(std::move(oldPlayer));
}

}  // namespace
