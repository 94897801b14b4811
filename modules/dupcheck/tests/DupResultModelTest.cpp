// The result lists: groups, rows, deletes and the bulk delete's checks.
#include "DupResultModel.h"
#include "DupTestDb.h"

#include "CodePage.h"
#include "QuenbyApp.h"

#include <algorithm>
#include <vector>

namespace {

using duptest::DupDb;

CSelectTips Ids(std::initializer_list<int32_t> ids) {
  CSelectTips out;
  for (int32_t id : ids) out.Add(static_cast<uint32_t>(id));
  return out;
}

TEST_F(DupDb, GroupsAreSortedAndShrinkMemberByMember) {
  CDupResultModel model(m_obj, m_db, FUKURO_ACTION, DupKind::Action, {});
  model.SetLists(CSelectTips{0, 3, 5}, CSelectTips{9, 4, 7, 2, 1, 8, 6});
  EXPECT_EQ(model.Members(), (CSelectTips{4, 7, 9, 1, 2, 6, 8}));
  // The last-but-one member of a group goes: a group of one stays.
  EXPECT_TRUE(model.RemoveMember(2));
  EXPECT_EQ(model.Starts(), (CSelectTips{0, 3, 4}));
  // Its only member goes: the group goes, later starts move down.
  EXPECT_TRUE(model.RemoveMember(1));
  EXPECT_EQ(model.Starts(), (CSelectTips{0, 3}));
  EXPECT_EQ(model.Members(), (CSelectTips{4, 7, 9, 6, 8}));
  EXPECT_FALSE(model.RemoveMember(1));
}

TEST_F(DupDb, ManyMembersLeaveTheirGroupsTogether) {
  struct Case {
    CSelectTips gone, starts, members;
  };
  const Case cases[] = {
      {CSelectTips{2, 1}, CSelectTips{0, 3}, CSelectTips{4, 7, 9, 6, 8}},
      {CSelectTips{4, 7, 9}, CSelectTips{0, 2}, CSelectTips{1, 2, 6, 8}},
      {CSelectTips{7, 99}, CSelectTips{0, 2, 4}, CSelectTips{4, 9, 1, 2, 6, 8}},
      {CSelectTips{}, CSelectTips{0, 3, 5}, CSelectTips{4, 7, 9, 1, 2, 6, 8}},
      {CSelectTips{1, 2, 4, 6, 7, 8, 9}, CSelectTips{}, CSelectTips{}},
  };
  for (const Case& c : cases) {
    CDupResultModel model(m_obj, m_db, FUKURO_ACTION, DupKind::Action, {});
    model.SetLists(CSelectTips{0, 3, 5}, CSelectTips{9, 4, 7, 2, 1, 8, 6});
    model.RemoveMembers(c.gone);
    EXPECT_EQ(model.Starts(), c.starts);
    EXPECT_EQ(model.Members(), c.members);
  }
}

// Many members deleted at once leave the result in one pass over it, not a
// pass for each of them.
TEST_F(DupDb, ManyDeletedMembersLeaveTheResultInOnePass) {
  constexpr int kMembers = 600;
  korvfill::CActionFields f;
  f.memo = "the same errand";
  std::vector<int32_t> ids;
  ASSERT_EQ(korvfill::FillActions(m_obj, m_db, kMembers, korvfill::Same(f), &ids), KIT_OK);
  // Groups of three; every other record goes.
  CSelectTips starts, members, gone, keptStarts, kept;
  for (int i = 0; i < kMembers; ++i) {
    if (i % 3 == 0) starts.Add(static_cast<uint32_t>(i));
    members.Add(static_cast<uint32_t>(ids[static_cast<size_t>(i)]));
    if (i % 3 == 0) keptStarts.Add(static_cast<uint32_t>(kept.GetSize()));
    (i % 2 == 0 ? gone : kept).Add(static_cast<uint32_t>(ids[static_cast<size_t>(i)]));
  }
  CDupResultModel model(m_obj, m_db, FUKURO_ACTION, DupKind::Action, {});
  model.SetLists(starts, members);
  const size_t before = model.EntryLooks();
  ASSERT_EQ(model.DeleteRecords(gone), KIT_OK);
  const size_t looks = model.EntryLooks() - before;
  EXPECT_EQ(model.Members(), kept);
  EXPECT_EQ(model.Starts(), keptStarts);
  // Each member and start read once or twice and those that stay written once more, not the result sought
  // and moved for each deleted member: counted where the model holds them, however the removal walks.
  EXPECT_LE(looks, static_cast<size_t>(3 * (members.GetSize() + starts.GetSize())));
}

TEST_F(DupDb, BulkDeleteKeepsTheSmallestIdAndWhatChangedSinceTheSearch) {
  EnsureDupSettings(m_obj, m_db);
  const int32_t a = PutAddress("Sato", "sato");
  const int32_t b = PutAddress("Sato", "sato");
  const int32_t c = PutAddress("Sato", "sato");
  const int32_t x = PutAddress("Ito", "ito");
  const int32_t y = PutAddress("Ito", "ito");
  const int32_t p = PutAddress("Kato", "kato");
  const int32_t q = PutAddress("Kato", "kato");
  const int32_t r = PutAddress("Kato", "kato");
  CSelectTips starts, members;
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ADDRESSBOOK, CPIMTime(), CPIMTime(), starts, members), 0);
  CDupResultModel model(m_obj, m_db, FUKURO_ADDRESSBOOK, DupKind::Address, {});
  model.SetLists(starts, members);
  // Since the search, one member was changed in another window.
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, y), KIT_OK);
    ASSERT_TRUE(other.SetName("Itoh"));
    ASSERT_TRUE(other.SetNameYomi("ito"));
    CFukuroScope lock(other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    int32_t same = y;
    ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
  }
  // And the smallest id of another group was deleted: the next one is kept.
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ADDRESS, Ids({p})), KIT_OK);
  ASSERT_EQ(model.BulkDelete(), KIT_OK);
  EXPECT_TRUE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_FALSE(Exists(c));
  EXPECT_TRUE(Exists(x));
  EXPECT_TRUE(Exists(y));
  EXPECT_TRUE(Exists(q));
  EXPECT_FALSE(Exists(r));
  std::vector<uint32_t> left(model.Members().begin(), model.Members().end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<uint32_t>{uint32_t(a), uint32_t(x), uint32_t(y), uint32_t(q)}));
}

TEST_F(DupDb, BulkDeleteNeverRemovesWhatTheSecretModeHides) {
  EnsureDupSettings(m_obj, m_db);
  ASSERT_TRUE(m_obj.EstFileWriteStr(m_db, kDupSection, "Address", "NAME"));
  const int32_t a = PutAddress("Sato", "sato");
  const int32_t hidden = PutAddress("Sato", "sato", 1);
  const int32_t b = PutAddress("Sato", "sato");
  CSelectTips starts, members;
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ADDRESSBOOK, CPIMTime(), CPIMTime(), starts, members), 0);
  ASSERT_EQ(members.GetSize(), 3);
  CDupResultModel model(m_obj, m_db, FUKURO_ADDRESSBOOK, DupKind::Address, {});
  model.SetSecretMode(1);
  model.SetLists(starts, members);
  // Hidden from the list, still a member.
  EXPECT_EQ(model.ReadRows().size(), 2u);
  EXPECT_EQ(model.Members().GetSize(), 3);
  ASSERT_EQ(model.BulkDelete(), KIT_OK);
  EXPECT_TRUE(Exists(a));
  EXPECT_TRUE(Exists(hidden));
  EXPECT_FALSE(Exists(b));
}

TEST_F(DupDb, RowsShowTheKindsColumns) {
  const int32_t a = PutAction("line one\r\nline two", 1);
  CDupResultModel actions(m_obj, m_db, FUKURO_ACTION, DupKind::Action, {});
  actions.SetLists(CSelectTips{0}, Ids({a}));
  auto rows = actions.ReadRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8(rows[0].texts[2]), "緊急");
  EXPECT_EQ(rows[0].texts[3], "line one line two");
  const int32_t s = PutSchedule(CPIMTime(1998, 5, 10, 9, 5, 0), "m");
  CDupResultModel schedules(m_obj, m_db, FUKURO_SCHEDULE, DupKind::Schedule, {});
  schedules.SetLists(CSelectTips{0}, Ids({s}));
  rows = schedules.ReadRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].texts[0], "1998/05/10 09:05");
  // In the 12-hour form, noon reads PM 0, as the schedule entry shows it.
  const int32_t noon = PutSchedule(CPIMTime(1998, 5, 10, 12, 30, 0), "n");
  ASSERT_TRUE(GetPartsApp()->SetTimeMode(2));
  schedules.SetLists(CSelectTips{0}, Ids({noon}));
  rows = schedules.ReadRows();
  GetPartsApp()->SetTimeMode(1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].texts[0], "1998/05/10 PM00:30");
  EXPECT_EQ(DupListMemo(std::string(70, 'x')).size(), 60u);
}

}  // namespace
