#pragma once
// The board tests' database and host: the shared module test host, with
// records of several kinds and the board record written as another
// program would write it.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "WaitFor.h"

namespace nembratest {

using korvtest::WaitFor;

class NembraDb : public korvtest::ModuleTest {
 protected:
  NembraDb() : ModuleTest("board") {}

  // A new database comes with its board record: the tests start without
  // one and write the board records they need.
  void SetUp() override {
    ModuleTest::SetUp();
    CSelectTips seeded;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_BOARD, seeded), KIT_OK);
    if (seeded.IsEmpty()) return;
    CFukuroScope lock(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_BOARD, seeded), KIT_OK);
  }

  // A memo (or, with kind, another record with a memo text) stored in folder.
  int32_t PutMemo(const std::string& text, int32_t folder = FUKURO_MEMO, uint16_t kind = TIPFLAG_MEMO) {
    korvfill::CRecordFields f;
    f.kind = kind;
    f.text = Utf8ToCp932(text);
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillNamed(m_obj, m_db, folder, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  // A one-day schedule with a memo.
  int32_t PutSchedule(const std::string& text) {
    korvfill::CScheduleFields f;
    f.start = CPIMTime(2030, 8, 1, 9, 0, 0);
    f.end = CPIMTime(2030, 8, 1, 10, 0, 0);
    f.memo = Utf8ToCp932(text);
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillSchedules(m_obj, m_db, FUKURO_DAYSCHEDULE, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  // Rewrites the link list of the board record board.
  void SetList(int32_t board, const CSelectTips& ids) {
    CFukuroScope lock(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_BOARD, board), KIT_OK);
    ASSERT_TRUE(m_obj.SetLinkData(ids));
    int32_t same = 0;
    ASSERT_EQ(m_obj.PutTipNoEntryDay(m_db, FUKURO_BOARD, &same), KIT_OK);
  }
  // Board records of the board folder, as another program writes them;
  // withList false leaves the link list out.
  int32_t PutBoard(const CSelectTips& ids, bool withList = true) {
    CFukuroScope lock(m_obj, m_db, FUKURO_BOARD, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_BOARD));
    if (withList) {
      EXPECT_TRUE(m_obj.SetLinkData(ids));
    }
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTipNoEntryDay(m_db, FUKURO_BOARD, &id), KIT_OK);
    return id;
  }
  // The stored board records' link lists, in folder order, seen from
  // another database object.
  std::vector<std::vector<uint32_t>> Boards() {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::vector<std::vector<uint32_t>> out;
    CSelectTips folder;
    other.GetTipList(m_db, FUKURO_BOARD, folder);
    for (uint32_t id : folder) {
      EXPECT_EQ(other.GetTip(m_db, 0, static_cast<int32_t>(id)), KIT_OK);
      CSelectTips links;
      other.GetLinkData(links);
      out.emplace_back(links.begin(), links.end());
    }
    return out;
  }
  static CSelectTips Ids(std::initializer_list<int32_t> ids) {
    CSelectTips out;
    for (int32_t id : ids) out.Add(static_cast<uint32_t>(id));
    return out;
  }
  static std::vector<uint32_t> V(std::initializer_list<int32_t> ids) {
    std::vector<uint32_t> out;
    for (int32_t id : ids) out.push_back(static_cast<uint32_t>(id));
    return out;
  }
};

}  // namespace nembratest
