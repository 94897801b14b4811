// The alarm service on a test clock: arming window, firing, the lock,
// answers written back, change notices, midnight and clock changes.
#include "AlarmDialog.h"
#include "AlarmTestKit.h"
#include "QuenbyApp.h"
#include "Sql.h"
#include "WindowMessages.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using alarmtest::AlarmFixture;
using alarmtest::WaitFor;

const CPIMTime kNow(2026, 12, 14, 9, 0, 0);

CPIMTime At(int day, int hour, int minute, int second = 0) { return CPIMTime(2026, 12, day, hour, minute, second); }

TEST_F(AlarmFixture, ArmsTheWindowFromAWeekBackToTheEndOfTomorrow) {
  const int32_t missed = PutAlarm(At(13, 10, 0), At(13, 9, 50), "missed yesterday");
  const int32_t tooOld = PutAlarm(At(6, 10, 0), At(6, 9, 59), "eight days old");
  const int32_t lastIn = PutAlarm(At(16, 0, 0), At(15, 23, 59, 59), "end of tomorrow");
  const int32_t firstOut = PutAlarm(At(16, 1, 0), At(16, 0, 0, 0), "day after tomorrow");
  Start();
  EXPECT_TRUE(Armed(missed));
  EXPECT_TRUE(Armed(lastIn));
  EXPECT_EQ(m_clock.DueOf(m_frame->GetDataFromID(m_db, lastIn)->timerId), At(15, 23, 59, 59).GetTime());
  EXPECT_EQ(m_frame->GetDataFromID(m_db, tooOld), nullptr);
  EXPECT_EQ(m_frame->GetDataFromID(m_db, firstOut), nullptr);
  EXPECT_TRUE(m_clock.IsRunning(CAlarmFrame::kDayTimerId));
  // Every timer id is its own: no alarm shares the midnight timer's.
  EXPECT_NE(m_frame->GetDataFromID(m_db, missed)->timerId, CAlarmFrame::kDayTimerId);

  // The alarm missed while the suite was not running fires at once.
  m_clock.Advance(1);
  CAlarmDialog* notice = Notice(missed);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->MemoLabel()->text(), QStringLiteral("missed yesterday"));
  EXPECT_EQ(notice->StatusLabel()->text(), QStringLiteral("定刻を 23時間 0分過ぎました"));
  EXPECT_EQ(m_sounds.size(), 1u);
  EXPECT_NE(m_sounds[0].find("alarm.wav"), std::string::npos);
}

TEST_F(AlarmFixture, PendingSecretAndSwitchedOffAlarmsGetNoTimerOrNoNotice) {
  const int32_t pending = PutAlarm(At(14, 11, 0), At(14, 10, 0), "pending", 1);
  const int32_t secret = PutAlarm(At(14, 11, 0), At(14, 10, 0), "secret", 0, 1);
  m_host.secretModes[m_db] = 3;
  Start();
  EXPECT_FALSE(Armed(pending));
  EXPECT_FALSE(Armed(secret));

  // Mode 1: the secret alarm runs but shows nothing.
  m_frame->SetAlarmMode(m_db, 1, 1);
  EXPECT_TRUE(Armed(secret));
  m_clock.Advance(3600 * 1000);
  EXPECT_EQ(Notice(secret), nullptr);
  EXPECT_NE(m_frame->GetDataFromID(m_db, secret), nullptr);

  // Alarms of a database switched off get no timer.
  const int32_t plain = PutAlarm(At(14, 12, 0), At(14, 11, 0), "plain");
  m_frame->SetAlarmMode(m_db, 0, 0);
  EXPECT_FALSE(Armed(plain));
}

TEST_F(AlarmFixture, WhileLockedANoticeWaitsAndRetriesEverySecond) {
  const int32_t id = PutAlarm(At(14, 10, 0), At(14, 9, 30), "locked");
  Start();
  m_frame->SetUILock(0);
  m_clock.Advance(30 * 60 * 1000);
  EXPECT_EQ(Notice(id), nullptr);
  const uint32_t timer = m_frame->GetDataFromID(m_db, id)->timerId;
  EXPECT_EQ(m_clock.DueOf(timer), At(14, 9, 30, 1).GetTime());
  m_clock.Advance(5000);
  EXPECT_EQ(Notice(id), nullptr);
  m_frame->SetUILock(1);
  m_clock.Advance(1000);
  ASSERT_NE(Notice(id), nullptr);
  EXPECT_TRUE(Notice(id)->isEnabled());
  // Locked again: the open notice is disabled with the rest of the suite.
  m_frame->SetUILock(0);
  EXPECT_FALSE(Notice(id)->isEnabled());
}

TEST_F(AlarmFixture, MidnightAddsTheNewDayAndKeepsTodaysTimers) {
  const int32_t tomorrow = PutAlarm(At(15, 10, 0), At(15, 9, 0), "tomorrow");
  const int32_t later = PutAlarm(At(16, 10, 0), At(16, 9, 0), "day after");
  Start();
  EXPECT_TRUE(Armed(tomorrow));
  EXPECT_FALSE(Armed(later));
  EXPECT_NEAR(m_clock.DueOf(CAlarmFrame::kDayTimerId), At(15, 0, 0, 0).GetTime(), 1);
  m_clock.Advance((15 * 3600) * 1000LL + 1000);  // just past midnight
  Settle();
  EXPECT_TRUE(Armed(tomorrow));
  EXPECT_TRUE(Armed(later));
  EXPECT_NEAR(m_clock.DueOf(CAlarmFrame::kDayTimerId), At(16, 0, 0, 0).GetTime(), 1);
  // The one due today fires at its minute.
  m_clock.Advance(9 * 3600 * 1000LL);
  EXPECT_NE(Notice(tomorrow), nullptr);
}

TEST_F(AlarmFixture, AClockChangeArmsEverythingOnTheNewTime) {
  const int32_t id = PutAlarm(At(17, 10, 0), At(17, 9, 0), "after the jump");
  Start();
  EXPECT_FALSE(Armed(id));
  m_clock.Jump(At(16, 12, 0));
  Settle();
  ASSERT_TRUE(Armed(id));
  EXPECT_EQ(m_clock.DueOf(m_frame->GetDataFromID(m_db, id)->timerId), At(17, 9, 0).GetTime());
  EXPECT_NEAR(m_clock.DueOf(CAlarmFrame::kDayTimerId), At(17, 0, 0).GetTime(), 1);
}

TEST_F(AlarmFixture, ASchedulWrittenElsewhereIsArmedAndADeletedOneDisarmed) {
  Start();
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  const int32_t id = PutAlarm(At(14, 15, 0), At(14, 14, 45), "from the schedule window", 0, 0, &other);
  ASSERT_TRUE(WaitFor([&] { return Armed(id); }));
  const uint32_t timer = m_frame->GetDataFromID(m_db, id)->timerId;
  {
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
  ASSERT_EQ(other.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetDataFromID(m_db, id) == nullptr; }));
  EXPECT_FALSE(m_clock.IsRunning(timer));
}

// An import writes hundreds of alarmed schedules in one batch while the
// suite runs: the engine then tells only that the folders changed, and every
// one of them is armed all the same.
TEST_F(AlarmFixture, AlarmsWrittenByTheHundredInOneBatchAreAllArmed) {
  Start();
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  constexpr int kMany = 300;
  CSelectTips ids;
  {
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    for (int i = 0; i < kMany; ++i) {
      ASSERT_TRUE(other.SetTipFlag(TIPFLAG_DAYSCHEDULE));
      ASSERT_TRUE(other.SetStartTime(At(15, 10, 0), 2));
      ASSERT_TRUE(other.SetEndTime(At(15, 11, 0), 2));
      ASSERT_TRUE(other.SetMemo("imported " + std::to_string(i)));
      ASSERT_TRUE(other.SetAlarm(1));
      ASSERT_TRUE(other.SetAlarmTime(At(15, 9, 0)));
      int32_t id = 0;
      ASSERT_EQ(other.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
      ids.Add(static_cast<uint32_t>(id));
    }
    CFukuroScope alarms(other, m_db, FUKURO_ALARM, CFukuroScope::kLock);
    ASSERT_EQ(other.PutTipToFukuro(m_db, FUKURO_ALARM, ids), KIT_OK);
  }
  ASSERT_EQ(other.BeginAdviseData(), KIT_OK);
  ASSERT_TRUE(WaitFor([&] { return m_frame->FindDatabase(m_db)->alarms.size() == kMany; }));
  Settle();
  for (const uint32_t id : ids) EXPECT_TRUE(Armed(static_cast<int32_t>(id))) << id;
}

// What a timer holds can be out of date when it fires: a delete of many
// schedules at once is told only as "the folder changed", whose arming drops
// the deleted alarms when its walk ends, and the notice of another program's
// write comes later still. A schedule deleted, or no longer carrying its
// alarm, never rings all the same; one whose alarm moved rings at its new
// time.
TEST_F(AlarmFixture, ADeletedOrChangedScheduleNeverRingsAtItsOldAlarm) {
  const int32_t kept = PutAlarm(At(14, 10, 0), At(14, 9, 30), "kept");
  const int32_t single = PutAlarm(At(14, 10, 0), At(14, 9, 30), "deleted alone");
  const int32_t switchedOff = PutAlarm(At(14, 10, 0), At(14, 9, 30), "alarm switched off");
  const int32_t moved = PutAlarm(At(14, 10, 0), At(14, 9, 30), "alarm moved");
  constexpr int kBatch = 300;  // more than a notice lists
  CSelectTips batch;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    for (int i = 0; i < kBatch; ++i) {
      m_obj.SetTipID(0);
      ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
      ASSERT_TRUE(m_obj.SetStartTime(At(14, 10, 0), 2));
      ASSERT_TRUE(m_obj.SetEndTime(At(14, 11, 0), 2));
      ASSERT_TRUE(m_obj.SetMemo("deleted in a batch"));
      ASSERT_TRUE(m_obj.SetAlarm(1));
      ASSERT_TRUE(m_obj.SetAlarmTime(At(14, 9, 30)));
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
      batch.Add(static_cast<uint32_t>(id));
    }
    CFukuroScope alarms(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.PutTipToFukuro(m_db, FUKURO_ALARM, batch), KIT_OK);
  }
  Start();
  ASSERT_EQ(m_frame->FindDatabase(m_db)->alarms.size(), kBatch + 4u);

  // The schedule list deletes the batch; its notice is handled, and the
  // arming it starts waits for the next turn of the event loop.
  CULDAObj list;
  ASSERT_TRUE(list.Init(nullptr));
  {
    CFukuroScope lock(list, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(list.RemoveTip(m_db, FUKURO_DAYSCHEDULE, batch), KIT_OK);
  }
  ASSERT_EQ(list.BeginAdviseData(), KIT_OK);
  QCoreApplication::sendPostedEvents(m_frame.get(), CWinMessageEvent::eventType());
  ASSERT_TRUE(m_frame->IsArming());
  // Another program deletes one, switches one's alarm off (its reference
  // left in the alarm folder) and moves one's alarm; nothing of it is told.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  {
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(single)}), KIT_OK);
    for (const auto& [id, alarm] : {std::pair{switchedOff, 0}, std::pair{moved, 1}}) {
      ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
      ASSERT_TRUE(other.SetAlarm(alarm));
      if (alarm) {
        ASSERT_TRUE(other.SetAlarmTime(At(14, 9, 45)));
      }
      int32_t same = id;
      ASSERT_EQ(other.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
    }
  }
  ASSERT_TRUE(InAlarmFolder(switchedOff));

  m_clock.Advance(30 * 60 * 1000);
  ASSERT_NE(Notice(kept), nullptr);
  EXPECT_TRUE(Notice(kept)->isVisible());
  EXPECT_EQ(m_sounds.size(), 1u);
  for (const uint32_t id : batch) EXPECT_EQ(m_frame->GetDataFromID(m_db, static_cast<int32_t>(id)), nullptr) << id;
  EXPECT_EQ(m_frame->GetDataFromID(m_db, single), nullptr);
  EXPECT_EQ(m_frame->GetDataFromID(m_db, switchedOff), nullptr);
  EXPECT_EQ(Notice(moved), nullptr);
  EXPECT_TRUE(Armed(moved));

  Settle();
  EXPECT_EQ(m_sounds.size(), 1u);
  m_clock.Advance(15 * 60 * 1000);
  ASSERT_NE(Notice(moved), nullptr);
  EXPECT_EQ(Notice(moved)->MemoLabel()->text(), QStringLiteral("alarm moved"));
  EXPECT_EQ(m_sounds.size(), 2u);
}

// The read before ringing may fail (the disk, the file): each of its
// statements fails in turn, and the alarm rings as it is held.
TEST_F(AlarmFixture, AnAlarmWhoseScheduleCannotBeReadWhenDueStillRings) {
  constexpr int kMost = 20;
  std::vector<int32_t> ids;
  for (int i = 1; i <= kMost; ++i) ids.push_back(PutAlarm(At(14, 10, i), At(14, 9, i), "read fails"));
  Start();
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LE(n, kMost) << "no end to the statements";
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    m_clock.Advance(60 * 1000);
    const bool reached = SqlFaults::Statements() >= n;
    SqlFaults::Clear();
    ASSERT_NE(Notice(ids[n - 1]), nullptr);
    EXPECT_EQ(m_sounds.size(), static_cast<size_t>(n));
    if (!reached) break;
  }
}

// The start's arming of six alarms due this evening, each of its statements failing in turn (the walk in slices
// of one read): every alarm is armed, or the frame says once that it cannot ring some; a minute later it has
// read them again and every alarm is armed. (The alarms met before the failed walk were armed and the rest
// dropped until midnight, with no word: six due, none rang.)
TEST_F(AlarmFixture, AnArmingThatFailsIsSaidAndTriedAgainEachMinute) {
  struct CSlices {
    CSlices() { CAlarmFrame::SetSliceMs(0); }
    ~CSlices() { CAlarmFrame::SetSliceMs(6); }
  } slices;
  std::vector<int32_t> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(PutAlarm(At(14, 21, i), At(14, 20, i), "due"));
  const auto allArmed = [&] { return std::all_of(ids.begin(), ids.end(), [&](int32_t id) { return Armed(id); }); };
  bool said = false;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 300) << "no end to the statements";
    m_frame.reset();
    m_boxes.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    Start();
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    if (!allArmed()) {
      ASSERT_FALSE(m_boxes.empty()) << "alarms left unarmed without a word";
      EXPECT_NE(m_boxes.back().find("1分ごとに読み直します"), std::string::npos) << m_boxes.back();
      said = true;
      m_clock.Advance(CAlarmFrame::kArmRetryMs);
      Settle();
      EXPECT_TRUE(allArmed()) << "tried again a minute later";
    }
    if (ran < n || HasFailure()) break;
  }
  EXPECT_TRUE(said);
}

// A timer is armed for the millisecond its alarm is due, whatever the
// millisecond of the arming, and a system timer may still come a moment
// late: an alarm a minute before its start comes at its minute and reads
// "あと 1分で", never "定刻になりました".
TEST_F(AlarmFixture, AOneMinuteAlarmComesAtItsMinuteAndSaysOneMinute) {
  const struct {
    int64_t armedAtMs;  // into the second
    int64_t lateMs;     // how late the system's timer fires
  } cases[] = {{0, 0}, {999, 0}, {999, 5}, {500, 1500}, {1, 59000}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << "armed at ." << c.armedAtMs << ", " << c.lateMs << " ms late");
    m_frame.reset();
    // Each case ten minutes after the one before, armed at its millisecond.
    const CPIMTime base = At(14, 9, static_cast<int>(10 * (i + 1)));
    m_clock.Advance(base.GetTime() * 1000 + c.armedAtMs - m_clock.NowMs());
    const int32_t id = PutAlarm(base + CPIMTimeSpan(0, 0, 9, 0), base + CPIMTimeSpan(0, 0, 8, 0), "a minute before");
    m_clock.SetLateness(c.lateMs);
    Start();
    ASSERT_TRUE(Armed(id));
    const int64_t dueMs = (base.GetTime() + 8 * 60) * 1000;
    m_clock.Advance(dueMs + c.lateMs - 1 - m_clock.NowMs());
    EXPECT_EQ(Notice(id), nullptr);
    m_clock.Advance(1);
    ASSERT_NE(Notice(id), nullptr);
    EXPECT_EQ(Notice(id)->StatusLabel()->text(), QStringLiteral("あと 1分で"));
    EXPECT_TRUE(Notice(id)->Choice(0)->isEnabled());
  }
}

TEST_F(AlarmFixture, AChangeWaitsWhileTheNoticeIsOpen) {
  const int32_t id = PutAlarm(At(14, 10, 0), At(14, 9, 0), "before");
  Start();
  m_clock.Advance(1);
  ASSERT_NE(Notice(id), nullptr);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
  ASSERT_TRUE(other.SetMemo("after"));
  {
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    int32_t same = id;
    ASSERT_EQ(other.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
  }
  ASSERT_EQ(other.BeginAdviseData(), KIT_OK);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(m_frame->GetDataFromID(m_db, id)->memo, "before");
  // Answering now reports the change and writes nothing.
  QTest::mouseClick(Notice(id)->OkButton(), Qt::LeftButton);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "データか変更されています。アラームを再設定できません。");
  EXPECT_EQ(StoredAlarm(id).first, 1);
  EXPECT_EQ(m_frame->GetDataFromID(m_db, id)->memo, "after");
}

TEST_F(AlarmFixture, FirstChoiceAfterTheStartClearsTheAlarmInTheRecord) {
  const int32_t id = PutAlarm(At(14, 8, 30), At(14, 8, 0), "already started");
  Start();
  m_clock.Advance(1);
  CAlarmDialog* notice = Notice(id);
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->Choice(0)->isEnabled());
  notice->Choice(0)->setEnabled(true);  // even if chosen, the start has passed
  notice->Choice(0)->setChecked(true);
  QTest::mouseClick(notice->OkButton(), Qt::LeftButton);
  EXPECT_EQ(StoredAlarm(id).first, 0);
  EXPECT_FALSE(InAlarmFolder(id));
}

TEST_F(AlarmFixture, FiveMinutesLaterIsWrittenAndArmed) {
  const int32_t id = PutAlarm(At(14, 11, 5), At(14, 9, 0), "in two hours");
  Start();
  m_clock.Advance(1);
  CAlarmDialog* notice = Notice(id);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->StatusLabel()->text(), QStringLiteral("あと 2時間 5分で"));
  EXPECT_TRUE(notice->Choice(1)->isChecked());
  QTest::mouseClick(notice->OkButton(), Qt::LeftButton);
  EXPECT_EQ(StoredAlarm(id), (std::pair<int, std::string>{1, "20261214090500"}));
  EXPECT_TRUE(InAlarmFolder(id));
  EXPECT_TRUE(Armed(id));
  EXPECT_EQ(m_clock.DueOf(m_frame->GetDataFromID(m_db, id)->timerId), At(14, 9, 5, 0).GetTime());
}

TEST_F(AlarmFixture, TomorrowToOnADateOnlyScheduleSetsTheAlarmForTomorrow) {
  const int32_t id = PutDaysAlarm(At(14, 0, 0), At(18, 0, 0), At(14, 8, 0), "a week away");
  Start();
  m_clock.Advance(1);
  CAlarmDialog* notice = Notice(id);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Choice(1)->text(), QStringLiteral("明日も表示する"));
  EXPECT_EQ(notice->Choice(0)->text(), QStringLiteral("当日になったら表示する"));
  EXPECT_EQ(notice->TimeLabel()->text(), QStringLiteral("12/14 ～ 12/18"));
  QTest::mouseClick(notice->OkButton(), Qt::LeftButton);
  EXPECT_EQ(StoredAlarm(id), (std::pair<int, std::string>{1, "20261215000000"}));
  EXPECT_TRUE(InAlarmFolder(id));
}

// In the 12-hour form the notice counts each half's hours from 0, as the
// schedule entry does: midnight AM 0, noon PM 0.
TEST_F(AlarmFixture, TwelveHourTimesReadMidnightAndNoonAsTheEntry) {
  struct CTwelveHours {
    CTwelveHours() { EXPECT_TRUE(GetPartsApp()->SetTimeMode(2)); }
    ~CTwelveHours() { GetPartsApp()->SetTimeMode(1); }
  } twelveHours;
  const struct {
    CPIMTime start;
    const char* shown;  // each schedule lasts an hour
  } cases[] = {{At(14, 0, 0), "AM00:00 ～ AM01:00"},
               {At(14, 0, 30), "AM00:30 ～ AM01:30"},
               {At(14, 12, 0), "PM00:00 ～ PM01:00"},
               {At(14, 12, 30), "PM00:30 ～ PM01:30"},
               {At(14, 11, 30), "AM11:30 ～ PM00:30"}};
  std::vector<int32_t> ids;
  for (const auto& c : cases) ids.push_back(PutAlarm(c.start, At(13, 23, 0), "at the clock"));
  Start();
  m_clock.Advance(1);
  for (size_t i = 0; i < ids.size(); ++i) {
    CAlarmDialog* notice = Notice(ids[i]);
    ASSERT_NE(notice, nullptr) << cases[i].shown;
    EXPECT_EQ(notice->TimeLabel()->text(), QString::fromUtf8(cases[i].shown));
  }
}

TEST_F(AlarmFixture, TheNoticeIsWideEnoughForItsWholeTitle) {
  std::string name = Utf8ToCp932("仕事用スケジュール（営業部・東京本社）");
  ASSERT_TRUE(m_obj.SetDBName(m_db, name));
  const int32_t id = PutAlarm(At(14, 9, 10), At(14, 9, 0), "title");
  Start();
  m_clock.Advance(1);
  CAlarmDialog* notice = Notice(id);
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->windowTitle().endsWith(QStringLiteral("（営業部・東京本社）")));
  QFont bold = notice->font();
  bold.setBold(true);
  EXPECT_GT(notice->width(), QFontMetrics(bold).horizontalAdvance(notice->windowTitle()));
}

TEST_F(AlarmFixture, ASecondFiringRefreshesTheOpenNoticeWithoutASound) {
  const int32_t id = PutAlarm(At(14, 9, 10), At(14, 9, 0), "twice");
  Start();
  m_clock.Advance(1);
  ASSERT_NE(Notice(id), nullptr);
  CAlarmDialog* notice = Notice(id);
  EXPECT_EQ(notice->StatusLabel()->text(), QStringLiteral("あと 10分で"));
  m_clock.Advance(5 * 60 * 1000);
  m_frame->SetAlarmMode(m_db, 0, 1);  // armed again: it fires at once
  EXPECT_TRUE(Armed(id));
  m_clock.Advance(1);
  EXPECT_EQ(Notice(id), notice);
  EXPECT_EQ(notice->StatusLabel()->text(), QStringLiteral("あと 5分で"));
  EXPECT_EQ(m_sounds.size(), 1u);
}

TEST_F(AlarmFixture, ADeletedRecordIsReportedWhenTheNoticeIsAnswered) {
  const int32_t id = PutAlarm(At(14, 10, 0), At(14, 9, 0), "gone");
  Start();
  m_clock.Advance(1);
  ASSERT_NE(Notice(id), nullptr);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  {
    CFukuroScope lock(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DAYSCHEDULE, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
  QTest::mouseClick(Notice(id)->OkButton(), Qt::LeftButton);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "このデータはすでに削除されています。");
  EXPECT_EQ(m_frame->GetDataFromID(m_db, id), nullptr);
}

TEST_F(AlarmFixture, ATimerThatCannotBeSetIsReported) {
  PutAlarm(At(14, 10, 0), At(14, 9, 30), "no timer");
  m_clock.FailTimers(true);
  Start();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "アラームを設定する為のリソースメモリがありません。");
}

TEST_F(AlarmFixture, RebuildingTheAlarmFolderFollowsTheSchedulesAlarmFlags) {
  const int32_t kept = PutAlarm(At(14, 11, 0), At(14, 10, 0), "kept");
  const int32_t lost = PutAlarm(At(14, 12, 0), At(14, 11, 30), "reference lost");
  const int32_t lostDays = PutDaysAlarm(At(15, 0, 0), At(16, 0, 0), At(14, 12, 0), "days, reference lost");
  const int32_t switchedOff = PutAlarm(At(14, 13, 0), At(14, 12, 30), "alarm switched off");
  // Its alarm is more than a week old: it never rings, and is not looked for.
  const int32_t lostLongAgo = PutAlarm(At(5, 10, 0), At(5, 9, 0), "long ago");
  // No end: found by its start.
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  ASSERT_TRUE(m_obj.SetStartTime(At(14, 15, 0), 2));
  ASSERT_TRUE(m_obj.SetEndTime());
  ASSERT_TRUE(m_obj.SetAlarm(1));
  ASSERT_TRUE(m_obj.SetAlarmTime(At(14, 14, 30)));
  const int32_t lostNoEnd = WriteWithAlarm(m_obj, FUKURO_DAYSCHEDULE);
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
    CSelectTips gone;
    for (const int32_t id : {lost, lostDays, lostLongAgo, lostNoEnd}) gone.Add(static_cast<uint32_t>(id));
    ASSERT_EQ(m_obj.RemoveTipFromFukuro(m_db, FUKURO_ALARM, gone), KIT_OK);
  }
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, switchedOff), KIT_OK);
    ASSERT_TRUE(m_obj.SetAlarm(0));
    int32_t same = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &same), KIT_OK);
  }
  ASSERT_TRUE(InAlarmFolder(switchedOff));
  ASSERT_FALSE(InAlarmFolder(lost));

  m_frame = std::make_unique<CAlarmFrame>(&m_clock);
  ASSERT_TRUE(m_frame->Create(&m_owner));
  m_frame->InitAlarmFukuro(m_db);
  EXPECT_TRUE(InAlarmFolder(kept));
  EXPECT_TRUE(InAlarmFolder(lost));
  EXPECT_TRUE(InAlarmFolder(lostDays));
  EXPECT_TRUE(InAlarmFolder(lostNoEnd));
  EXPECT_FALSE(InAlarmFolder(switchedOff));
  EXPECT_FALSE(InAlarmFolder(lostLongAgo));

  // Armed from the rebuilt folder, the lost alarm rings.
  CAlarmFrame::ALARMDATA data{m_db, 1};
  m_frame->InitAlarmData(&data, 1);
  Settle();
  EXPECT_TRUE(Armed(lost));
  m_clock.Advance(150 * 60 * 1000);
  ASSERT_NE(Notice(lost), nullptr);
  EXPECT_TRUE(Notice(lost)->isVisible());
}

// A rebuild that cannot read every schedule changes nothing: a read that
// failed half-way is never taken for the end of the schedules, and a
// schedule that could not be read keeps its alarm. Each of the rebuild's
// statements fails in turn.
TEST_F(AlarmFixture, ARebuildThatFailsToReadLeavesTheAlarmFolderAsItWas) {
  const int32_t first = PutAlarm(At(14, 11, 0), At(14, 10, 0), "first");
  const int32_t second = PutAlarm(At(15, 11, 0), At(15, 10, 0), "second");
  const int32_t lost = PutAlarm(At(16, 11, 0), At(16, 10, 0), "reference lost");
  auto loseReference = [&] {
    CFukuroScope lock(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
    m_obj.RemoveTipFromFukuro(m_db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(lost)});
  };
  m_frame = std::make_unique<CAlarmFrame>(&m_clock);
  ASSERT_TRUE(m_frame->Create(&m_owner));
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 500) << "no end to the statements";
    loseReference();
    ASSERT_FALSE(InAlarmFolder(lost));
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    m_frame->InitAlarmFukuro(m_db);
    const bool reached = SqlFaults::Statements() >= n;
    SqlFaults::Clear();
    EXPECT_TRUE(InAlarmFolder(first));
    EXPECT_TRUE(InAlarmFolder(second));
    if (!reached) {
      EXPECT_TRUE(InAlarmFolder(lost));  // unfailed, the rebuild finds it
      break;
    }
    if (HasFailure()) return;
  }
}

}  // namespace

// A rebuild between events looks at a bounded number of schedules a turn,
// however few of them have an alarm: the event loop turns while it goes,
// and it ends as a rebuild in one go does. Slices of one read each, so that
// the turns counted do not depend on how fast the machine reads.
TEST_F(AlarmFixture, ARebuildBetweenEventsTakesTurnsHoweverFewAlarmsThereAre) {
  struct CSlices {
    CSlices() { CAlarmFrame::SetSliceMs(0); }
    ~CSlices() { CAlarmFrame::SetSliceMs(6); }
  } slices;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_TRUE(lock.IsOpen());
    for (int i = 0; i < 3000; ++i) {
      m_obj.SetTipID(0);
      ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
      ASSERT_TRUE(m_obj.SetStartTime(At(14, 9, 0), 2));
      ASSERT_TRUE(m_obj.SetEndTime(At(14, 9, 30), 2));
      ASSERT_TRUE(m_obj.SetMemo("no alarm"));
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  const int32_t lost = PutAlarm(At(15, 11, 0), At(15, 10, 0), "reference lost");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.RemoveTipFromFukuro(m_db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(lost)}), KIT_OK);
  }
  ASSERT_FALSE(InAlarmFolder(lost));

  m_frame = std::make_unique<CAlarmFrame>(&m_clock);
  ASSERT_TRUE(m_frame->Create(&m_owner));
  m_frame->InitAlarmFukuroLater(m_db);
  int turns = 0;
  for (; m_frame->IsRebuilding() && turns < 100000; ++turns) QCoreApplication::processEvents();
  EXPECT_GT(turns, 4);
  EXPECT_FALSE(m_frame->IsRebuilding());
  EXPECT_TRUE(InAlarmFolder(lost));
}
