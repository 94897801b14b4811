// The alarm service inside the host: made at start on every database, it
// rings for an alarm that another window writes, and follows the host's
// secret mode.
#include "AlarmDialog.h"
#include "AlarmFrame.h"
#include "AlarmTestClock.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostAlarm.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace {

class Sounds : public IWavePlayer {
 public:
  explicit Sounds(int& count) : m_count(count) {}
  bool PlayFile(const std::string&) override {
    ++m_count;
    return true;
  }
  void Beep() override {}

 private:
  int& m_count;
};

template <class Pred>
bool WaitFor(Pred pred) {
  QElapsedTimer t;
  t.start();
  while (!pred()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

TEST(HostAlarm, RingsForAnAlarmWrittenByAnotherWindowAndFollowsTheSecretMode) {
  int sounds = 0;
  auto oldPlayer = SetWavePlayer(std::make_unique<Sounds>(sounds));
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
    int32_t id = 0;
    {
      CFukuroScope lock(writer, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
      ASSERT_EQ(writer.PutTip(db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    }
    {
      CFukuroScope lock(writer, db, FUKURO_ALARM, CFukuroScope::kLock);
      ASSERT_EQ(writer.PutTipToFukuro(db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
    }
    ASSERT_EQ(writer.BeginAdviseData(), KIT_OK);
    ASSERT_TRUE(WaitFor([&] { return alarm.Frame()->GetDataFromID(db, id) != nullptr; }));

    clock.Advance(10 * 60 * 1000);
    tagAlarmData* a = alarm.Frame()->GetDataFromID(db, id);
    ASSERT_NE(a->dialog, nullptr);
    EXPECT_TRUE(a->dialog->isVisible());
    EXPECT_EQ(sounds, 1);

    host.SetSecretMode(db, 1);
    EXPECT_EQ(alarm.Frame()->FindDatabase(db)->mode, 1);
  }
  SetWavePlayer(std::move(oldPlayer));
}

}  // namespace
