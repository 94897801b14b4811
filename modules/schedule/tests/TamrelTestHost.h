#pragma once
// A database of the test's own, a host control double that records what the
// windows asked of it, and a box answerer that notes every box.
#include "BoxRequest.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostControl.h"
#include "HostControlFactory.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "StubHostControl.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tamreltest {

struct HostLog {
  int32_t db = 0;
  int closed = 0;
  std::map<int32_t, int32_t> props;
  std::vector<std::pair<int32_t, std::vector<uint32_t>>> opened;  // kind, ids
  std::string documentPath;  // the last one set, CP932
  std::vector<int32_t> uiStates;  // ChangeUIState, in order
};

// The stub host, with what the windows ask of it noted in the log.
class CTestHost : public CStubHostControl {
 public:
  explicit CTestHost(HostLog& log) : m_log(log) {}
  int32_t GetProperty(int32_t id) override { return id == 14 ? m_log.db : m_log.props[id]; }
  void SetProperty(int32_t id, int32_t v) override { m_log.props[id] = v; }
  void SetDocumentPath(const std::string& path) override { m_log.documentPath = path; }
  int32_t NewRecordWindow(int32_t, int32_t kind) override {
    m_log.opened.push_back({kind, {}});
    return 1;
  }
  int32_t OpenWindow(int32_t, int32_t kind, intptr_t p) override {
    std::vector<uint32_t> ids;
    if (p) {
      const auto* tips = reinterpret_cast<const CSelectTips*>(p);
      for (int i = 0; i < tips->GetSize(); ++i) ids.push_back(tips->GetAt(i));
    }
    m_log.opened.push_back({kind, ids});
    return 1;
  }
  int32_t OpenListWindow(int32_t, int32_t kind, int32_t) override {
    m_log.opened.push_back({kind, {}});
    return 1;
  }
  BOOL WindowClosed(int32_t) override {
    ++m_log.closed;
    return TRUE;
  }
  int32_t ChangeUIState(int32_t state) override {
    m_log.uiStates.push_back(state);
    return 1;
  }

 private:
  HostLog& m_log;
};

using korvtest::WaitFor;

class TamrelDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "sched";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    m_log.db = m_db;
    m_oldFactory = SetHostControlFactory([this](IHostEventTarget*) { return std::make_unique<CTestHost>(m_log); });
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      m_boxes.push_back(r.number ? std::to_string(r.number) : Cp932ToUtf8(r.text));
      if (m_answer) return m_answer(r);
      return r.type & MB_YESNO ? IDYES : r.defaultButton;
    });
  }
  void TearDown() override {
    QApplication::processEvents();
    SetBoxAnswerer(m_oldAnswerer);
    SetHostControlFactory(m_oldFactory);
  }

  // A one-day entry at start (with a time), checked or not, with an alarm.
  int32_t PutDay(const CPIMTime& start, const std::string& memo, int check = 0, int alarm = 0) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(start, 2));
    EXPECT_TRUE(m_obj.SetEndTime(start + CPIMTimeSpan(0, 1, 0, 0), 2));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(memo)));
    m_obj.SetCheck(check);
    if (alarm) {
      m_obj.SetAlarm(1);
      m_obj.SetAlarmTime(start - CPIMTimeSpan(0, 0, 5, 0));
    }
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    if (alarm) {
      CFukuroScope alarms(m_obj, m_db, FUKURO_ALARM, CFukuroScope::kLock);
      EXPECT_EQ(m_obj.PutTipToFukuro(m_db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
    }
    return id;
  }

  // Seen from another database object.
  bool Exists(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    return other.GetTip(m_db, 0, id) == KIT_OK;
  }
  std::string MemoOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string memo;
    if (other.GetTip(m_db, 0, id) != KIT_OK || !other.GetMemo(memo)) return "<none>";
    return Cp932ToUtf8(memo);
  }
  std::vector<uint32_t> Folder(int32_t folder) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(m_db, folder, ids);
    std::vector<uint32_t> out;
    for (int i = 0; i < ids.GetSize(); ++i) out.push_back(ids.GetAt(i));
    return out;
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
  HostLog m_log;
  std::vector<std::string> m_boxes;
  std::function<int(const CBoxRequest&)> m_answer;
  HostControlFactory m_oldFactory;
  BoxAnswerer m_oldAnswerer;
};

}  // namespace tamreltest
