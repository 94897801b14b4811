// The notice's texts and the end bound, against the time now.
#include "AlarmTexts.h"
#include "CodePage.h"
#include "Registry.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds alarm records in memory, hands them with a fixed moment to the functions that make the
// notice's status, its two choices, its end bound and its time text, and compares what comes back.
// The texts come out in CP932 and are converted to UTF-8 before they meet the literals. The tests
// from Recorder on put a recording player in place of the current one, let CWave play, and read
// from the log which sounds were tried and in what order; the previous player is then put back.
tagAlarmData Timed(const CPIMTime& start, const CPIMTime& end) {
  tagAlarmData a;
  a.kind = TIPFLAG_DAYSCHEDULE;
  a.start = start;
  a.startMode = 2;
  a.end = end;
  a.endMode = 2;
  return a;
}

struct StatusCase {
  // Counted back from the start, so a negative value lies after it: with a start at 12:00:00, 30
  // means 11:59:30 and -60 means 12:01:00.
  int64_t secondsToStart;
  const char* status;
  bool first;
};

TEST(AlarmTexts, StatusOfATimedScheduleTable) {
  const CPIMTime start(2026, 12, 14, 12, 0, 0);
  // Remainders are cut off, not rounded: 59 minutes 59 seconds reads as 59 minutes. Less than a
  // whole minute on either side of the start gives the same text, so 30 and -30 differ only in the
  // first choice.
  const std::vector<StatusCase> cases = {
      {2 * 86400 + 5, "あと 2日で", true},
      {2 * 3600 + 5 * 60, "あと 2時間 5分で", true},
      {59 * 60 + 59, "あと 59分で", true},
      {30, "定刻になりました", true},
      {-30, "定刻になりました", false},
      {-60, "定刻を 1分過ぎました", false},
      {-90 * 60, "定刻を 1時間 30分過ぎました", false},
      {-86400, "定刻を 1日過ぎました", false},
  };
  for (const auto& c : cases) {
    // The end is three hours after the start, so the last row lies 21 hours past the end and its
    // text still counts from the start.
    const tagAlarmData a = Timed(start, start + CPIMTimeSpan(0, 3, 0, 0));
    const CAlarmNoticeState st = MakeNoticeState(a, CPIMTime(start.GetTime() - c.secondsToStart));
    EXPECT_EQ(Cp932ToUtf8(st.status), c.status) << c.secondsToStart;
    EXPECT_EQ(st.firstEnabled, c.first) << c.secondsToStart;
  }
}

TEST(AlarmTexts, SecondChoiceFollowsTheEndBound) {
  const CPIMTime start(2026, 12, 14, 12, 0, 0);
  tagAlarmData a = Timed(start, start + CPIMTimeSpan(0, 0, 4, 0));
  // The end lies 4 minutes after the start: 5 minutes later is too late.
  EXPECT_FALSE(MakeNoticeState(a, start).secondEnabled);
  // 61 seconds before the start is 11:58:59; five minutes later is 12:03:59, one second short of
  // the end at 12:04:00.
  EXPECT_TRUE(MakeNoticeState(a, CPIMTime(start.GetTime() - 61)).secondEnabled);

  // Date only: tomorrow's schedule notified today, then on its own day.
  tagAlarmData d;
  d.kind = TIPFLAG_PERIODSCHEDULE;
  d.start = CPIMTime(2026, 12, 15, 0, 0, 0);
  d.startMode = 1;
  d.end = CPIMTime(2026, 12, 15, 23, 59, 59);
  d.endMode = 1;
  CAlarmNoticeState st = MakeNoticeState(d, CPIMTime(2026, 12, 14, 9, 0, 0));
  EXPECT_EQ(Cp932ToUtf8(st.status), "下記のスケジュールがあります");
  EXPECT_TRUE(st.firstEnabled);
  EXPECT_TRUE(st.secondEnabled);
  EXPECT_EQ(st.secondTextIndex, 2);
  // At nine o'clock the stored end, 23:59:59, is still ahead, yet both choices are off on the
  // schedule's own day.
  st = MakeNoticeState(d, CPIMTime(2026, 12, 15, 9, 0, 0));
  EXPECT_FALSE(st.firstEnabled);
  EXPECT_FALSE(st.secondEnabled);
  EXPECT_EQ(st.secondTextIndex, 0);
}

// A notice speaks as at its alarm time while it comes less than a minute
// from it, else as at the time it comes.
TEST(AlarmTexts, ANoticeSpeaksOfItsAlarmsMinute) {
  tagAlarmData a = Timed(CPIMTime(2026, 12, 14, 12, 0, 0), CPIMTime(2026, 12, 14, 13, 0, 0));
  a.alarmTime = CPIMTime(2026, 12, 14, 11, 59, 0);
  // GetTime counts seconds while NoticeMoment is given milliseconds. The 59999 row shows why the
  // alarm's minute matters: taken literally, 11:59:59.999 leaves no whole minute, but the text
  // still says one minute.
  const int64_t due = a.alarmTime.GetTime() * 1000;
  const struct {
    int64_t fromDueMs;
    const char* status;
  } cases[] = {{0, "あと 1分で"},      {999, "あと 1分で"},         {1001, "あと 1分で"},
               {59999, "あと 1分で"},  {60000, "定刻になりました"},  {-1, "あと 1分で"},
               {-60000, "あと 2分で"}, {-3 * 60000, "あと 4分で"}, {2 * 60000, "定刻を 1分過ぎました"}};
  for (const auto& c : cases)
    EXPECT_EQ(Cp932ToUtf8(MakeStatusText(a, NoticeMoment(a, due + c.fromDueMs))), c.status) << c.fromDueMs;
}

TEST(AlarmTexts, EndBoundTable) {
  // Start and end differ in both day and hour, so each expected value shows which of the two it
  // was taken from.
  const CPIMTime s(2026, 12, 14, 10, 30, 0), e(2026, 12, 16, 15, 0, 0);
  auto bound = [&](uint16_t kind, int sm, int em) {
    tagAlarmData a;
    a.kind = kind;
    a.start = s;
    a.startMode = sm;
    a.end = e;
    a.endMode = em;
    return GetAlarmEnd(a).Format("%Y%m%d%H%M%S");
  };
  // An end mode of -1 makes the bound fall back to the start: its exact time with start mode 2,
  // midnight of its day with start mode 1.
  EXPECT_EQ(bound(TIPFLAG_DAYSCHEDULE, 2, -1), "20261214103000");
  EXPECT_EQ(bound(TIPFLAG_DAYSCHEDULE, 1, -1), "20261214000000");
  EXPECT_EQ(bound(TIPFLAG_DAYSCHEDULE, 2, 2), "20261216150000");
  // A period with times on both sides lasts to the end of its last day, not to 15:00; only a
  // date-only start with a timed end keeps the 15:00.
  EXPECT_EQ(bound(TIPFLAG_PERIODSCHEDULE, 2, 2), "20261216235959");
  EXPECT_EQ(bound(TIPFLAG_PERIODSCHEDULE, 1, 1), "20261216235959");
  EXPECT_EQ(bound(TIPFLAG_PERIODSCHEDULE, 1, 2), "20261216150000");
}

TEST(AlarmTexts, TimeTexts) {
  tagAlarmData a = Timed(CPIMTime(2026, 12, 14, 9, 5, 0), CPIMTime(2026, 12, 14, 10, 0, 0));
  EXPECT_EQ(Cp932ToUtf8(MakeTimePeriodString(a, 1)), "09:05 ～ 10:00");
  // The end time stays in the record; the mode alone drops it and the separator from the text.
  a.endMode = -1;
  EXPECT_EQ(Cp932ToUtf8(MakeTimePeriodString(a, 1)), "09:05");
  tagAlarmData p;
  p.kind = TIPFLAG_PERIODSCHEDULE;
  p.start = CPIMTime(2026, 1, 5, 0, 0, 0);
  p.startMode = 1;
  p.end = CPIMTime(2026, 12, 14, 0, 0, 0);
  p.endMode = 1;
  // Month and day are padded with a blank to two places, unlike the hour above, which gets a zero.
  EXPECT_EQ(Cp932ToUtf8(MakeTimePeriodString(p, 1)), " 1/ 5 ～ 12/14");
}

class Recorder : public IWavePlayer {
 public:
  Recorder(std::vector<std::string>& log, int playable) : m_log(log), m_playable(playable) {}
  bool PlayFile(const std::string& path) override {
    m_log.push_back(path);
    // The entry just added is counted, so 0 refuses every file and 1 lets only the first entry in
    // the log play.
    return static_cast<int>(m_log.size()) <= m_playable;
  }
  void Beep() override { m_log.push_back("beep"); }

 private:
  std::vector<std::string>& m_log;
  int m_playable;
};

TEST(Wave, FallsBackToTheBuiltInSoundThenToTheBeep) {
  std::vector<std::string> log;
  auto old = SetWavePlayer(std::make_unique<Recorder>(log, 0));
  EXPECT_EQ(CWave().Play(), 0);
  // One entry per attempt: the file in the data folder, the built-in sound's file, then the beep.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("alarm.wav"), std::string::npos);
  EXPECT_NE(log[1], log[0]);  // the built-in sound, from a file of its own
  EXPECT_EQ(log[2], "beep");
  SetWavePlayer(std::move(old));
  const std::string wav = CWave::BuiltInSound();
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // Bytes 4 to 7 hold the RIFF size and are skipped; the format chunk must follow the WAVE mark
  // directly.
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
}

TEST(Wave, TheSoundIsLookedForInADataFolderWrittenInWindowsForm) {
  // The host writes ROOTDIR as an installer would, with backslashes.
  std::string windows = korvtest::DataDir() + "/";
  std::replace(windows.begin(), windows.end(), '/', '\\');
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", windows));
  std::vector<std::string> log;
  auto old = SetWavePlayer(std::make_unique<Recorder>(log, 1));
  EXPECT_EQ(CWave().Play(), 1);
  SetWavePlayer(std::move(old));
  ASSERT_EQ(log.size(), 1u);
  // The backslashes have become slashes again, and the trailing one in ROOTDIR is not doubled
  // before the file name.
  EXPECT_EQ(log[0], korvtest::DataDir() + "/alarm.wav");
}

}  // namespace
