// The search of a database: settings, folders and the records' values.
#include "DupCheckEngine.h"
#include "DupTestDb.h"

namespace {

using duptest::DupDb;

TEST_F(DupDb, EnsureWritesTheMissingDefaultsAndKeepsTheOthers) {
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, kDupSection, "Schedule", "MEMO"));
  EnsureDupSettings(m_obj, m_db);
  // A second object reads the settings back, so the values checked are those stored in the
  // database and not something m_obj may still hold.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string value;
  other.EstFileReadStr(m_db, kDupSection, "Schedule", "", value);
  EXPECT_EQ(value, "MEMO");
  other.EstFileReadStr(m_db, kDupSection, "Address", "", value);
  EXPECT_EQ(value, "NAME:OFCE:SCTN:PSTN:ZIP2:ADR2:CRMK:ZIPC:ADR1:BRTH:RMRK:MARK:SCRT");
  other.EstFileReadStr(m_db, kDupSection, "ActionListDupCheck", "", value);
  EXPECT_EQ(value, "1");
}

TEST_F(DupDb, WithoutAFieldListNothingIsFound) {
  PutAction("same", 2);
  PutAction("same", 2);
  CSelectTips starts, members;
  // A missing list is no error: the search returns 0 and finds nothing. That differs from an empty
  // list of codes, which makes any two records equal in IsEqualByFieldList.
  EXPECT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ACTION, CPIMTime(), CPIMTime(), starts, members), 0);
  EXPECT_EQ(members.GetSize(), 0);
  // The stored text "error" reads as missing too.
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, kDupSection, "ActionList", "error"));
  EXPECT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ACTION, CPIMTime(), CPIMTime(), starts, members), 0);
  EXPECT_EQ(members.GetSize(), 0);
}

TEST_F(DupDb, ActionItemsWithTheSameMemoGroupUnderAMemoOnlyList) {
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, kDupSection, "ActionList", "MEMO"));
  const int32_t a = PutAction("same", 1);
  PutAction("other", 1);
  const int32_t b = PutAction("same", 3);
  CSelectTips starts, members;
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ACTION, CPIMTime(), CPIMTime(), starts, members), 0);
  // The starts are indexes into members, not record ids: the one group begins at members[0].
  // Priorities 1 and 3 differ, but PRTY is not in the list.
  EXPECT_EQ(starts, (CSelectTips{0}));
  EXPECT_EQ(members, (CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
  // With the default list the priorities keep them apart.
  EnsureDupSettings(m_obj, m_db);
  // EnsureDupSettings keeps the MEMO already stored, so the longer list has to be written over it
  // here. PRTY then parts 1 from 3.
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, kDupSection, "ActionList", "ETDY:LTDY:PRTY:MEMO:MARK:SCRT"));
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ACTION, CPIMTime(), CPIMTime(), starts, members), 0);
  EXPECT_EQ(members.GetSize(), 0);
}

TEST_F(DupDb, SchedulesByTheDefaultListWithinThePeriod) {
  EnsureDupSettings(m_obj, m_db);
  const CPIMTime ten(1998, 5, 10, 10, 0, 0);
  const int32_t a = PutSchedule(ten, "meeting");
  PutSchedule(ten + CPIMTimeSpan(0, 0, 1, 0), "meeting");
  const int32_t b = PutSchedule(ten, "meeting");
  PutSchedule(ten, "lunch");
  CSelectTips starts, members;
  // The same day as start and end still takes in 10:00 of that day, so the end counts as a whole
  // day. The second "meeting" starts later and "lunch" has another memo, which leaves a and b.
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_SCHEDULE, CPIMTime(1998, 5, 10, 0, 0, 0),
                           CPIMTime(1998, 5, 10, 0, 0, 0), starts, members), 0);
  EXPECT_EQ(members, (CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
  // From 11 May on, with a default CPIMTime as the open end, all four records start too early.
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_SCHEDULE, CPIMTime(1998, 5, 11, 0, 0, 0), CPIMTime(), starts,
                           members), 0);
  EXPECT_EQ(members.GetSize(), 0);
}

TEST_F(DupDb, AddressesGroupByNameAndReading) {
  EnsureDupSettings(m_obj, m_db);
  const int32_t a = PutAddress("Sato", "sato");
  PutAddress("Sato", "satou");
  const int32_t b = PutAddress("Sato", "sato");
  CSelectTips starts, members;
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ADDRESSBOOK, CPIMTime(), CPIMTime(), starts, members), 0);
  EXPECT_EQ(members, (CSelectTips{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
}

}  // namespace
