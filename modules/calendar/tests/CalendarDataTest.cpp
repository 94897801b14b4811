/*
 * Checks which anniversary records are collected from a test database under each mode and secret
 * mode, and what comes back for an empty or unreadable one. The tests put records in through the
 * fixture and look at the result code, the status or the collected ids.
 */
#include "CalendarData.h"
#include "CalendarTestHost.h"

#include <gtest/gtest.h>

namespace calendartest {
namespace {

class CalendarDataTest : public CalendarDb {};

std::vector<uint32_t> Ids(const CSelectTips& ids) { return std::vector<uint32_t>(ids.begin(), ids.end()); }

// The three records differ so that each filter shows: secret mode 1 drops the one stored with flag
// 1, and modes 0 and 1 drop the one without a date.
TEST_F(CalendarDataTest, CollectsByModeAndSecretMode) {
  const CPIMTime may20(1980, 5, 20, 0, 0, 0);
  const int32_t dated = PutAnniversary(&may20, 0);
  const int32_t secret = PutAnniversary(&may20, 1);
  const int32_t ruled = PutAnniversary(nullptr, 0);
  CCalendarData data(m_obj, m_db);
  struct Case {
    int mode, secretMode;
    std::vector<uint32_t> expected;
  } cases[] = {
      {2, 0, {uint32_t(dated), uint32_t(secret), uint32_t(ruled)}},
      {2, 1, {uint32_t(dated), uint32_t(ruled)}},
      {1, 0, {uint32_t(dated), uint32_t(secret)}},
      {1, 1, {uint32_t(dated)}},
      {0, 0, {uint32_t(dated), uint32_t(secret)}},  // the same records as mode 1
  };
  for (const Case& c : cases) {
    CSelectTips ids;
    int32_t status = -1;
    EXPECT_EQ(data.CollectAnniversaries(c.mode, c.secretMode, ids, &status), CCalendarData::Collected);
    EXPECT_EQ(status, KIT_OK);
    EXPECT_EQ(Ids(ids), c.expected) << "mode " << c.mode << " secret " << c.secretMode;
  }
}

TEST_F(CalendarDataTest, EmptyFolderAndOnlySecretRecordsGiveNothing) {
  CCalendarData data(m_obj, m_db);
  CSelectTips ids;
  // No status is wanted here; the null pointer must be accepted.
  EXPECT_EQ(data.CollectAnniversaries(2, 0, ids, nullptr), CCalendarData::Empty);
  const CPIMTime may20(1980, 5, 20, 0, 0, 0);
  PutAnniversary(&may20, 1);
  EXPECT_EQ(data.CollectAnniversaries(1, 1, ids, nullptr), CCalendarData::Empty);
  EXPECT_TRUE(ids.IsEmpty());
}

TEST_F(CalendarDataTest, AnUnreadableDatabaseFailsWithItsStatusAndLeavesTheFolderClosed) {
  CCalendarData missing(m_obj, m_db + 999);
  CSelectTips ids;
  // A leftover id goes in first, so the empty list below proves that a failed call clears it.
  ids.Add(7);
  int32_t status = KIT_OK;
  EXPECT_EQ(missing.CollectAnniversaries(2, 0, ids, &status), CCalendarData::Failed);
  EXPECT_NE(status, KIT_OK);
  EXPECT_TRUE(ids.IsEmpty());
  EXPECT_EQ(missing.FolderSize(FUKURO_ANNIVERSARY), -1);
  // The good database still opens and locks: nothing was left open.
  const CPIMTime may20(1980, 5, 20, 0, 0, 0);
  PutAnniversary(&may20, 0);
  EXPECT_EQ(CCalendarData(m_obj, m_db).FolderSize(FUKURO_ANNIVERSARY), 1);
}

}  // namespace
}  // namespace calendartest
