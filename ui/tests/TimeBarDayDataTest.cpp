// The time bar fed from a day list of the record caches, on a real
// database: which entries it shows, and secret mode.
#include "PIMTimeBarWindow.h"

#if KORV_QUENBY_HAS_RECORDS
#include "PIMDayScheduleData.h"
#include "QuenbyTestDb.h"

#include <QWidget>

#include <algorithm>

namespace {

// Stores entries in a seeded database, loads one day of them into a day list and checks which
// blocks the time bar makes of that list. Put writes through the same m_obj that the list and the
// bar are later given, and returns the id by which a block is recognised. The list is created and
// filled for the day before InitData hands it to the bar.
class TimeBarDay : public quenbytest::SeededDb {
 protected:
  int32_t Put(CPIMTime start, int startMode, CPIMTime end, int endMode, uint32_t colour, int secret = 0) {
    EXPECT_TRUE(m_obj.SetTipID(0));
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetMemo("x"));
    EXPECT_TRUE(m_obj.SetStartTime(start, startMode));
    // An endMode of 0 stores the entry without an end; the end argument is then ignored.
    EXPECT_TRUE(endMode ? m_obj.SetEndTime(end, endMode) : m_obj.SetEndTime());
    EXPECT_TRUE(m_obj.SetColor(colour));
    if (secret) {
      EXPECT_TRUE(m_obj.SetSecret(secret));
    }
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_DAYSCHEDULE), KIT_OK);
    return id;
  }
  static std::vector<int32_t> Ids(const std::vector<CTimeBarBlock>& blocks) {
    std::vector<int32_t> ids;
    for (const auto& b : blocks) ids.push_back(b.tipID);
    // Sorted so that comparisons do not depend on the order of the blocks.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(TimeBarDay, TimedEntriesOfTheDayAreShownAndSecretOnesHiddenInSecretMode) {
  const CPIMTime day(2026, 8, 10, 0, 0, 0);
  const int32_t nine = Put(CPIMTime(2026, 8, 10, 9, 0, 0), 2, CPIMTime(2026, 8, 10, 10, 0, 0), 2, 0x0000FF);
  Put(CPIMTime(2026, 8, 10, 0, 0, 0), 1, CPIMTime(), 0, 0x00FF00);  // a date without a time
  const int32_t secret = Put(CPIMTime(2026, 8, 10, 11, 0, 0), 2, CPIMTime(), 0, 0xFF0000, 1);
  Put(CPIMTime(2026, 8, 11, 9, 0, 0), 2, CPIMTime(2026, 8, 11, 10, 0, 0), 2, 0);  // the next day

  CPIMDayScheduleData list;
  ASSERT_EQ(list.Create(&m_obj), 1);
  list.DataInit(m_db, day);
  QWidget parent;
  CPIMTimeBarWindow bar(m_db, &m_obj, 0, 8, 20);
  ASSERT_TRUE(bar.Create(&parent, QRect(0, 0, 74, 720), 110, 0));
  bar.InitData(day, &list);
  EXPECT_EQ(Ids(bar.Blocks()), (std::vector<int32_t>{std::min(nine, secret), std::max(nine, secret)}));
  // One copy is kept so that the iterators compared below belong to the same container.
  const auto blocks = bar.Blocks();
  const auto nineBlock = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.tipID == nine; });
  ASSERT_NE(nineBlock, blocks.end());
  EXPECT_EQ(nineBlock->color, 0x0000FFu);
  // The bar's 720 pixels cover 8:00 to 20:00, so an hour takes 60.
  EXPECT_EQ(nineBlock->rect.height(), 60);

  bar.ChangeMode(1, &list);
  EXPECT_EQ(Ids(bar.Blocks()), std::vector<int32_t>{nine});
}

}  // namespace
#endif
