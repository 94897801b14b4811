// The read path through the database object: read scopes, and the record
// buffer holding what the engine handed out.
#include "KitTestDb.h"

#include "EngineStatus.h"
#include "ReadBudget.h"
#include "ReadScope.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace kittest;

using ReadPath = KitDb;

// A record read inside a scope, changed by another object meanwhile, and
// written back without a lock-open: the last-change check looks at the file
// as it is, not at the scope's snapshot, so the other change is not lost.
TEST_F(ReadPath, WriteInsideAScopeStillMeetsAChangeMadeMeanwhile) {
  const int32_t id = PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "first",
                            Period("20261214100000", "20261214110000"));
  CReadScope scope(m_obj, m_db);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    SetField("MEMO", "theirs"s + '\0');
    EXPECT_EQ(Write(m_db, FUKURO_DAYSCHEDULE, other), id);
  }
  // Read again in the scope: its snapshot still has the record as it was.
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "first\0"s);
  SetField("MEMO", "mine"s + '\0');
  int32_t written = 0;
  EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &written), KITERR_CHANGED);
  scope.End();
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "theirs\0"s);
}

// The buffer keeps the record it read after the object, and its engine, are
// gone; a setter then gives one slot a value of the buffer's own and the
// write takes every other slot from the kept record.
TEST_F(ReadPath, BufferKeepsItsRecordAfterItsEngineEnds) {
  const int32_t id = PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "kept",
                            Period("20261214100000", "20261214110000"));
  {
    CULDAObj reader;
    ASSERT_TRUE(reader.Init(nullptr));
    ASSERT_EQ(reader.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    ASSERT_TRUE(reader.End());
  }
  std::string memo;
  ASSERT_TRUE(m_obj.GetMemo(memo));
  EXPECT_EQ(memo, "kept");
  EXPECT_EQ(Field("TIME"), Period("20261214100000", "20261214110000"));
  SetField("MEMO", "changed"s + '\0');
  ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
  int32_t written = 0;
  ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &written), KIT_OK);
  ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE), KIT_OK);

  CULDAObj fresh;
  ASSERT_TRUE(fresh.Init(nullptr));
  ASSERT_EQ(fresh.GetTip(m_db, 0, id), KIT_OK);
  EXPECT_EQ(Field("MEMO"), "changed\0"s);
  EXPECT_EQ(Field("TIME"), Period("20261214100000", "20261214110000"));
}

// A list reads its rows between events, a few at a time with a budget,
// while another window writes: a schedule moved from behind the rows read
// to ahead of them is not read a second time, so the list shows it once.
TEST_F(ReadPath, AListsBudgetedReadMeetsEachRecordOnceWhileAnotherObjectMovesThem) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 40; ++i) {
    char start[32];
    std::snprintf(start, sizeof start, "202612%02d%02d0000", 1 + i / 2, 10 + i % 2 * 4);
    ids.push_back(PutNew(m_db, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "row", Period(start, start)));
  }
  CULDAObj list, other;
  ASSERT_TRUE(list.Init(nullptr));
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(list.FukuroOpen(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
  std::vector<int32_t> rows;
  for (int turn = 0; turn < 1000; ++turn) {
    const int32_t status = list.ReadTipWithin(m_db, FUKURO_DAYSCHEDULE, 1, CReadBudget{2, 0});
    if (status == ENG_NOTYET) continue;
    ASSERT_EQ(status, KIT_OK);
    int32_t id = 0;
    list.GetTipID(&id);
    if (id == 0) break;
    rows.push_back(id);
    // The other window moves the schedule just read to the next year.
    ASSERT_EQ(other.GetTip(m_db, FUKURO_DAYSCHEDULE, id), KIT_OK);
    SetField("TIME", Period("20270105100000", "20270105110000"));
    EXPECT_EQ(Write(m_db, FUKURO_DAYSCHEDULE, other), id);
  }
  ASSERT_EQ(list.FukuroClose(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, ids);
}

}  // namespace
