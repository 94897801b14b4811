// The list's deletes under storage failures: whatever step fails, an entry
// that is still stored keeps its alarm reference. A save that turns the
// alarm on, and a copy of an entry with its alarm on, say they failed
// unless the record and its alarm reference both landed.
#include "Sql.h"
#include "TamrelEntryData.h"
#include "TamrelListData.h"
#include "TamrelTestHost.h"

#include <algorithm>

namespace tamreltest {
namespace {

class TamrelListDataFaults : public TamrelDb {
 protected:
  void TearDown() override {
    SqlFaults::Clear();
    TamrelDb::TearDown();
  }
};

TEST_F(TamrelListDataFaults, AStoredEntryNeverLosesItsAlarmReference) {
  // How many statements a delete of two entries runs.
  int64_t statements = 0;
  {
    const int32_t a = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, 1);
    const int32_t b = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b", 0, 1);
    CTamrelListData data(m_obj, m_db);
    SqlFaults::Clear();
    ASSERT_TRUE(data.DeleteEntries(CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
    statements = SqlFaults::Statements();
    ASSERT_GT(statements, 0);
  }
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    const int32_t a = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, 1);
    const int32_t b = PutDay(CPIMTime(2030, 1, 2, 9, 0, 0), "b", 0, 1);
    CTamrelListData data(m_obj, m_db);
    std::vector<int> reported;
    data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const bool done = data.DeleteEntries(CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
    SqlFaults::Clear();
    EXPECT_EQ(done, reported.empty());
    const auto alarms = Folder(FUKURO_ALARM);
    for (const int32_t id : {a, b}) {
      if (Exists(id)) {
        EXPECT_NE(std::find(alarms.begin(), alarms.end(), static_cast<uint32_t>(id)), alarms.end()) << id;
      }
    }
    // Clean up for the next case.
    CSelectTips rest;
    for (const int32_t id : {a, b})
      if (Exists(id)) rest.Add(static_cast<uint32_t>(id));
    if (!rest.IsEmpty()) {
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, rest), KIT_OK);
      m_obj.RemoveTipFromFukuro(m_db, FUKURO_ALARM, rest);
    }
  }
}

// The entry window's delete, whichever statement fails: said as done, the
// record and its alarm reference are both gone; said as failed, both stay,
// as another database object finds them.
TEST_F(TamrelListDataFaults, AnEntryDeleteTakesItsAlarmReferenceOrLeavesBoth) {
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 500) << "no end to the statements";
    SCOPED_TRACE(n);
    const int32_t id = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, 1);
    CTamrelEntryData data(m_obj, m_db);
    std::vector<int> reported;
    data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
    CTamrelEntry entry;
    ASSERT_TRUE(data.Load(id, entry));
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const bool done = data.Delete(entry);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    EXPECT_EQ(done, reported.empty()) << "a failure said as done, or the other way round";
    const auto alarms = Folder(FUKURO_ALARM);
    const bool referenced = std::find(alarms.begin(), alarms.end(), static_cast<uint32_t>(id)) != alarms.end();
    EXPECT_EQ(Exists(id), !done);
    EXPECT_EQ(referenced, !done) << "the alarm reference outlived its record, or went without it";
    if (Exists(id)) {
      const CSelectTips rest{static_cast<uint32_t>(id)};
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, rest), KIT_OK);
    }
    if (ran < n) {
      EXPECT_TRUE(done);
      break;
    }
    if (HasFailure()) return;
  }
}

// Whichever statement fails, a save said as done stored the alarm with its
// reference, and a save said as failed stored neither, as another database
// object finds them; the same for the copies of the entry window and the
// list.
TEST_F(TamrelListDataFaults, ASaveOrCopyIsSaidDoneOnlyWithItsAlarmReference) {
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  const auto referenced = [&](int32_t id) {
    CSelectTips alarms;
    {
      CFukuroScope open(other, m_db, FUKURO_ALARM);
      EXPECT_EQ(other.GetTipList(m_db, FUKURO_ALARM, alarms), KIT_OK);
    }
    return std::find(alarms.begin(), alarms.end(), static_cast<uint32_t>(id)) != alarms.end();
  };
  const auto alarmOf = [&](int32_t id) {
    int alarm = -1;
    if (other.GetTip(m_db, 0, id) != KIT_OK || !other.GetAlarm(&alarm)) return -1;
    return alarm;
  };
  enum Way { kSave, kEntryCopy, kListCopy };
  for (const Way way : {kSave, kEntryCopy, kListCopy}) {
    for (int64_t n = 1;; ++n) {
      ASSERT_LT(n, 500) << "no end to the statements";
      SCOPED_TRACE("way " + std::to_string(way) + ", statement " + std::to_string(n));
      const int32_t id = PutDay(CPIMTime(2030, 1, 1, 9, 0, 0), "a", 0, way == kSave ? 0 : 1);
      CTamrelEntryData entryData(m_obj, m_db);
      CTamrelListData listData(m_obj, m_db);
      std::vector<int> reported;
      const auto sink = [&reported](int message, int, int32_t) { reported.push_back(message); };
      entryData.SetErrorSink(sink);
      listData.SetErrorSink(sink);
      CTamrelEntry entry;
      ASSERT_TRUE(entryData.Load(id, entry));
      entry.alarm = 1;
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      int32_t made = 0;
      bool done = false;
      if (way == kSave) {
        done = entryData.Store(entry) == KIT_OK;
        made = id;
      } else if (way == kEntryCopy) {
        made = entryData.Duplicate(entry);
        done = made != 0;
      } else {
        done = listData.DuplicateEntry(id, &made);
      }
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      EXPECT_EQ(done, reported.empty()) << "a failure said as done, or the other way round";
      if (done) {
        EXPECT_EQ(alarmOf(made), 1);
        EXPECT_TRUE(referenced(made)) << "said saved without its alarm reference";
      } else if (way == kSave) {
        EXPECT_EQ(alarmOf(id), 0) << "a failed save stored the alarm";
        EXPECT_FALSE(referenced(id));
      }
      // Clean up for the next case: only the original stays, and goes.
      CSelectTips all;
      {
        CFukuroScope open(other, m_db, FUKURO_DAYSCHEDULE);
        ASSERT_EQ(other.GetTipList(m_db, FUKURO_DAYSCHEDULE, all), KIT_OK);
      }
      if (way != kSave && !done) {
        EXPECT_EQ(all.GetSize(), 1) << "a failed copy stored a record";
      }
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DAYSCHEDULE, all), KIT_OK);
      m_obj.RemoveTipFromFukuro(m_db, FUKURO_ALARM, all);
      if (ran < n) {
        EXPECT_TRUE(done);
        break;
      }
      if (HasFailure()) return;
    }
  }
  other.End();
}

}  // namespace
}  // namespace tamreltest
