#pragma once
// What the alarm tests share: a host control that answers the secret mode
// per database, a sound player and box answerer that record, a database of
// the test's own and schedules with alarms written as the schedule window
// writes them (the record, then its reference in the alarm folder).
#include "AlarmFrame.h"
#include "AlarmTestClock.h"
#include "BoxRequest.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControlFactory.h"
#include "KitStatus.h"
#include "SelectTips.h"
#include "StubHostControl.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "Wave.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace alarmtest {

struct HostState {
  std::map<int32_t, int32_t> secretModes;
  std::vector<int32_t> closed;
};

class CTestHostControl : public CStubHostControl {
 public:
  explicit CTestHostControl(HostState& s) : m_s(s) {}
  BOOL WindowClosed(int32_t r) override {
    m_s.closed.push_back(r);
    return TRUE;
  }
  int32_t GetSecretMode(int32_t db) override { return m_s.secretModes[db]; }

 private:
  HostState& m_s;
};

class CRecordingPlayer : public IWavePlayer {
 public:
  explicit CRecordingPlayer(std::vector<std::string>& log, bool filesPlay = true)
      : m_log(log), m_filesPlay(filesPlay) {}
  bool PlayFile(const std::string& path) override {
    m_log.push_back("file " + path);
    return m_filesPlay;
  }
  void Beep() override { m_log.push_back("beep"); }

 private:
  std::vector<std::string>& m_log;
  bool m_filesPlay;
};

using korvtest::WaitFor;

// Writes the record in o's buffer to folder, then its reference into the
// alarm folder, each under the folder's lock, and tells the other windows.
inline int32_t WriteWithAlarm(CULDAObj& o, int32_t db, int32_t folder) {
  int32_t id = 0;
  {
    CFukuroScope lock(o, db, folder, CFukuroScope::kLock);
    EXPECT_EQ(o.PutTip(db, folder, &id), KIT_OK);
  }
  {
    CFukuroScope lock(o, db, FUKURO_ALARM, CFukuroScope::kLock);
    EXPECT_EQ(o.PutTipToFukuro(db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
  EXPECT_EQ(o.BeginAdviseData(), KIT_OK);
  return id;
}

class AlarmFixture : public ::testing::Test {
 protected:
  // Monday 2026-12-14 09:00:00, local time.
  AlarmFixture() : m_clock(CPIMTime(2026, 12, 14, 9, 0, 0)) {}

  void SetUp() override {
    m_oldFactory = SetHostControlFactory(
        [this](IHostEventTarget*) { return std::make_unique<CTestHostControl>(m_host); });
    m_oldPlayer = SetWavePlayer(std::make_unique<CRecordingPlayer>(m_sounds));
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      m_boxes.push_back(Cp932ToUtf8(r.text));
      return r.defaultButton;
    });
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "alarm";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }

  void TearDown() override {
    m_frame.reset();
    SetBoxAnswerer(m_oldAnswerer);
    SetWavePlayer(std::move(m_oldPlayer));
    SetHostControlFactory(m_oldFactory);
  }

  // Creates the frame and hands it the database (alarms on), and lets the
  // arming run to its end.
  CAlarmFrame& Start(int on = 1) {
    m_frame = std::make_unique<CAlarmFrame>(&m_clock);
    EXPECT_TRUE(m_frame->Create(&m_owner));
    CAlarmFrame::ALARMDATA data{m_db, on};
    m_frame->InitAlarmData(&data, 1);
    Settle();
    return *m_frame;
  }

  // Lets the frame's work between events (armings, rebuilds) end.
  void Settle() {
    EXPECT_TRUE(WaitFor([&] { return !m_frame->IsArming() && !m_frame->IsRebuilding(); }, 20000));
  }

  // A one-day schedule from start (with a time) for an hour, its alarm at
  // alarm; written and put into the alarm folder by obj (another window's
  // database object when given).
  int32_t PutAlarm(const CPIMTime& start, const CPIMTime& alarm, const std::string& memo, int pending = 0,
                   int secret = 0, CULDAObj* other = nullptr) {
    CULDAObj& o = other ? *other : m_obj;
    EXPECT_TRUE(o.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(o.SetStartTime(start, 2));
    EXPECT_TRUE(o.SetEndTime(start + CPIMTimeSpan(0, 1, 0, 0), 2));
    EXPECT_TRUE(o.SetMemo(memo));
    EXPECT_TRUE(o.SetAlarm(1));
    EXPECT_TRUE(o.SetAlarmTime(alarm));
    if (pending) {
      EXPECT_TRUE(o.SetPending(1));
    }
    if (secret) {
      EXPECT_TRUE(o.SetSecret(1));
    }
    return WriteWithAlarm(o, FUKURO_DAYSCHEDULE);
  }

  // A period schedule of whole days with its alarm.
  int32_t PutDaysAlarm(const CPIMTime& first, const CPIMTime& last, const CPIMTime& alarm, const std::string& memo) {
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(first, 1));
    EXPECT_TRUE(m_obj.SetEndTime(last, 1));
    EXPECT_TRUE(m_obj.SetMemo(memo));
    EXPECT_TRUE(m_obj.SetAlarm(1));
    EXPECT_TRUE(m_obj.SetAlarmTime(alarm));
    return WriteWithAlarm(m_obj, FUKURO_PERIODSCHEDULE);
  }

  int32_t WriteWithAlarm(CULDAObj& o, int32_t folder) { return alarmtest::WriteWithAlarm(o, m_db, folder); }

  // The stored alarm flag and time of a record, read by a fresh object.
  std::pair<int, std::string> StoredAlarm(int32_t id) {
    CULDAObj look;
    EXPECT_TRUE(look.Init(nullptr));
    EXPECT_EQ(look.GetTip(m_db, 0, id), KIT_OK);
    int on = -1;
    look.GetAlarm(&on);
    CPIMTime when;
    std::string text;
    if (look.GetAlarmTime(when)) text = when.Format("%Y%m%d%H%M%S");
    return {on, text};
  }

  bool InAlarmFolder(int32_t id) {
    CULDAObj look;
    EXPECT_TRUE(look.Init(nullptr));
    CSelectTips ids;
    look.GetTipList(m_db, FUKURO_ALARM, ids);
    for (uint32_t x : ids)
      if (static_cast<int32_t>(x) == id) return true;
    return false;
  }

  CAlarmDialog* Notice(int32_t id) {
    tagAlarmData* a = m_frame->GetDataFromID(m_db, id);
    return a ? a->dialog : nullptr;
  }
  bool Armed(int32_t id) {
    tagAlarmData* a = m_frame->GetDataFromID(m_db, id);
    return a && a->timerId != 0 && m_clock.IsRunning(a->timerId);
  }

  CTestAlarmClock m_clock;
  HostState m_host;
  std::vector<std::string> m_sounds;
  std::vector<std::string> m_boxes;
  QWidget m_owner;
  CULDAObj m_obj;
  int32_t m_db = 0;
  std::unique_ptr<CAlarmFrame> m_frame;

 private:
  HostControlFactory m_oldFactory;
  std::unique_ptr<IWavePlayer> m_oldPlayer;
  BoxAnswerer m_oldAnswerer;
};

}  // namespace alarmtest
