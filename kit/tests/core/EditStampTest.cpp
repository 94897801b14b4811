// The edit stamp a record window keeps: the stored record's last change, read
// through another database object as a second window would.
#include "ClockScope.h"
#include "EditStamp.h"
#include "KitTestDb.h"

namespace {

using kittest::KitDb;

class EditStamp : public KitDb {
 protected:
  std::string StampSeenElsewhere(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    EXPECT_EQ(other.GetTip(m_db, FUKURO_ACTION, id), KIT_OK);
    return EditStampOf(other);
  }
};

TEST_F(EditStamp, FollowsEachWriteOfTheRecord) {
  int32_t id = 0;
  {
    korvtest::CClockScope clock("JST-9", 1784116800);  // 2026-07-15 12:00 UTC
    id = PutNew(m_db, FUKURO_ACTION, TIPFLAG_ACTION, "first");
  }
  const std::string loaded = StampSeenElsewhere(id);
  EXPECT_EQ(loaded, "20260715210000");

  // Written again a second later: a window holding the old stamp must see
  // that the record changed.
  {
    korvtest::CClockScope clock("JST-9", 1784116801);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ACTION, id), KIT_OK);
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_ACTION), KIT_OK);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &same), KIT_OK);
    ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_ACTION), KIT_OK);
    ASSERT_EQ(same, id);
  }
  EXPECT_EQ(StampSeenElsewhere(id), "20260715210001");
  EXPECT_NE(StampSeenElsewhere(id), loaded);
}

}  // namespace
