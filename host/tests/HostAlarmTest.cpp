// The alarm service inside the host: made at start on every database, it
// rings for an alarm that another window writes, follows the host's secret
// mode, and gives back alarm references that were lost.
#include "AlarmDialog.h"
#include "AlarmTestKit.h"
#include "Host.h"
#include "HostAlarm.h"
#include "WaitFor.h"

#include <QWidget>

#include <algorithm>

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

// A schedule of db with its alarm on whose reference is not in the alarm
// folder (written by obj); its id.
int32_t PutAlarmWithoutReference(CULDAObj& obj, int32_t db, const CPIMTime& alarm) {
  EXPECT_TRUE(obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  EXPECT_TRUE(obj.SetStartTime(alarm + CPIMTimeSpan(0, 0, 30, 0), 2));
  EXPECT_TRUE(obj.SetEndTime(alarm + CPIMTimeSpan(0, 1, 30, 0), 2));
  EXPECT_TRUE(obj.SetMemo("lost"));
  EXPECT_TRUE(obj.SetAlarm(1));
  EXPECT_TRUE(obj.SetAlarmTime(alarm));
  int32_t id = 0;
  CFukuroScope lock(obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
  EXPECT_EQ(obj.PutTip(db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
  return id;
}

bool InAlarmFolder(int32_t db, int32_t id) {
  CULDAObj look;  // another database object, as another window would
  EXPECT_TRUE(look.Init(nullptr));
  CSelectTips ids;
  EXPECT_EQ(look.GetTipList(db, FUKURO_ALARM, ids), KIT_OK);
  return std::find(ids.begin(), ids.end(), static_cast<uint32_t>(id)) != ids.end();
}

TEST(HostAlarm, LostAlarmReferencesComeBackAtStartAndForADatabaseAddedLater) {
  std::vector<std::string> sounds;
  auto oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  std::string name = "first";
  int32_t first = 0;
  ASSERT_EQ(writer.Create(name, &first), KIT_OK);
  const int32_t lost = PutAlarmWithoutReference(writer, first, CPIMTime(2026, 12, 14, 9, 5, 0));
  ASSERT_FALSE(InAlarmFolder(first, lost));

  CTestAlarmClock clock(CPIMTime(2026, 12, 14, 9, 0, 0));
  {
    CHost host;
    QWidget window;
    CHostAlarm alarm(host, &window, {first}, &clock);
    ASSERT_NE(alarm.Frame(), nullptr);
    // The rebuild runs between events: the start is not held up by it.
    EXPECT_TRUE(alarm.Frame()->IsRebuilding());
    ASSERT_TRUE(korvtest::WaitFor([&] { return !alarm.Frame()->IsRebuilding(); }));
    EXPECT_TRUE(InAlarmFolder(first, lost));
    clock.Advance(5 * 60 * 1000);
    tagAlarmData* rung = alarm.Frame()->GetDataFromID(first, lost);
    ASSERT_NE(rung, nullptr);
    ASSERT_NE(rung->dialog, nullptr);
    EXPECT_EQ(sounds.size(), 1u);

    // Another program makes a database while the suite runs; the user picks it.
    name = "second";
    int32_t second = 0;
    ASSERT_EQ(writer.Create(name, &second), KIT_OK);
    const int32_t later = PutAlarmWithoutReference(writer, second, CPIMTime(2026, 12, 14, 10, 0, 0));
    host.SetCurrentDatabase(second);
    ASSERT_TRUE(korvtest::WaitFor([&] { return !alarm.Frame()->IsRebuilding(); }));
    EXPECT_TRUE(InAlarmFolder(second, later));
    ASSERT_NE(alarm.Frame()->FindDatabase(second), nullptr);
    EXPECT_NE(alarm.Frame()->GetDataFromID(second, later), nullptr);
  }
  SetWavePlayer(std::move(oldPlayer));
}

}  // namespace
