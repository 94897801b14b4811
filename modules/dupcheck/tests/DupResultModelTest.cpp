// The result lists: groups, rows, deletes and the bulk delete's checks.
#include "DupResultModel.h"
#include "DupTestDb.h"

#include "BufferSeam.h"
#include "CodePage.h"
#include "FukuroScope.h"
#include "SecondSuite.h"
#include "Sql.h"
#include "QuenbyApp.h"

#include <algorithm>
#include <set>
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

// The bulk delete against another suite's delete or edit of one of its
// cards, the other suite let go before the delete or at each record read of
// it in turn. Whatever the order, what is stored is what one suite's change
// and then the other's make of the cards: the delete compares the cards as
// stored inside the batch that deletes them, so it never deletes the last
// card of a group whose kept card went, nor a card another suite changed
// so that it is no duplicate, and each suite was told what landed.
TEST_F(DupDb, BulkDeleteWeighsTheCardsAsStoredInsideItsBatch) {
  EnsureDupSettings(m_obj, m_db);
  struct CCase {
    const char* name;
    int card;            // 0 a (kept), 1 b, 2 c
    bool edit;           // else delete
    std::set<int> theirsFirst, oursFirst;  // the cards of a, b, c left after either order
  };
  const CCase cases[] = {
      {"delete the kept card", 0, false, {1}, {}},
      {"delete another", 1, false, {0}, {0}},
      {"edit another", 2, true, {0, 2}, {0}},
      {"edit the kept card", 0, true, {0, 1, 2}, {0}},
  };
  for (const CCase& c : cases) {
    for (int heldRead = 0; heldRead <= 6; ++heldRead) {
      SCOPED_TRACE(std::string(c.name) + (heldRead == 0 ? " before the delete" : " at its read " + std::to_string(heldRead)));
      const int32_t cards[3] = {PutAddress("Sato", "sato"), PutAddress("Sato", "sato"), PutAddress("Sato", "sato")};
      const int32_t other = PutAddress("Ito", "ito");
      CSelectTips starts, members;
      ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ADDRESSBOOK, CPIMTime(), CPIMTime(), starts, members), 0);
      CDupResultModel model(m_obj, m_db, FUKURO_ADDRESSBOOK, DupKind::Address, {});
      model.SetLists(starts, members);
      const int32_t target = cards[c.card];
      korvtest::CSecondSuite second([&](CULDAObj& obj, korvtest::CChildProcess&) {
        CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
        CFukuroScope lock(obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
        if (!lock.IsOpen()) return false;
        if (!c.edit) return obj.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(target)}) == KIT_OK &&
                            lock.Close() == KIT_OK;
        int32_t same = target;
        return obj.GetTip(m_db, FUKURO_ADDRESS, target) == KIT_OK && obj.SetName("Kato") && obj.SetNameYomi("kato") &&
               obj.PutTip(m_db, FUKURO_ADDRESS, &same) == KIT_OK && lock.Close() == KIT_OK;
      });
      ASSERT_TRUE(second.Started());
      std::string heard;
      if (heldRead == 0) heard += second.Start();
      int reads = 0;
      SetBufferSeam([&](EBufferStep step) {
        if (step == EBufferStep::kLoaded && ++reads == heldRead && heard.empty()) heard += second.Start();
      });
      const int32_t status = model.BulkDelete();
      SetBufferSeam({});
      const bool after = heard.empty();  // the delete read fewer records: the other suite goes after it
      if (after) heard += second.Start();
      const bool theirsDone = second.Done();
      EXPECT_EQ(status, KIT_OK);
      // The other suite went first unless it waited for the delete's batch.
      const bool theirsFirst = !after && heard.front() != 'w';
      std::set<int> left;
      for (int i = 0; i < 3; ++i)
        if (Exists(cards[i])) left.insert(i);
      EXPECT_EQ(left, theirsFirst ? c.theirsFirst : c.oursFirst);
      EXPECT_TRUE(Exists(other));
      // Told done exactly when its change landed: a card the delete took
      // first can be neither deleted nor edited by the other suite.
      EXPECT_EQ(theirsDone, theirsFirst || c.card == 0);
      // The result lists what is still stored of the group.
      std::set<int> listed;
      for (uint32_t id : model.Members())
        for (int i = 0; i < 3; ++i)
          if (id == static_cast<uint32_t>(cards[i])) listed.insert(i);
      if (theirsFirst || !theirsDone || c.edit) {
        EXPECT_EQ(listed, left);  // else the other suite's later delete comes as a notice
      }
      ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(other)}), KIT_OK);
      CSelectTips rest;
      for (int i : left) rest.Add(static_cast<uint32_t>(cards[i]));
      if (!rest.IsEmpty()) ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ADDRESS, rest), KIT_OK);
    }
  }
}

// The bulk delete with one statement failing at each place in turn: it
// deletes its cards whole, or none of them and says why; a card it could
// not read never leaves the result as if it were deleted.
TEST_F(DupDb, ABulkDeleteThatFailsAnywhereDeletesNothingAndKeepsTheList) {
  EnsureDupSettings(m_obj, m_db);
  const int32_t a = PutAddress("Sato", "sato");
  const int32_t b = PutAddress("Sato", "sato");
  const int32_t c = PutAddress("Sato", "sato");
  const int32_t x = PutAddress("Ito", "ito");
  const int32_t y = PutAddress("Ito", "ito");
  CSelectTips starts, members;
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ADDRESSBOOK, CPIMTime(), CPIMTime(), starts, members), 0);
  int failures = 0;
  bool finished = false;
  for (int64_t n = 1; n < 400 && !finished; ++n) {
    SCOPED_TRACE(n);
    CDupResultModel model(m_obj, m_db, FUKURO_ADDRESSBOOK, DupKind::Address, {});
    model.SetLists(starts, members);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const CDupBulkOutcome outcome = model.BulkDeleteIn(m_obj, model.Starts(), model.Members(), 0);
    finished = SqlFaults::Statements() < n;
    SqlFaults::Clear();
    const std::vector<bool> stored{Exists(a), Exists(b), Exists(c), Exists(x), Exists(y)};
    if (outcome.status == KIT_OK) {
      EXPECT_EQ(stored, (std::vector<bool>{true, false, false, true, false}));
      EXPECT_TRUE(outcome.gone.IsEmpty());
      EXPECT_EQ(outcome.removed.GetSize(), 3);
      finished = true;
    } else {
      ++failures;
      EXPECT_NE(outcome.message, 0);
      EXPECT_EQ(stored, std::vector<bool>(5, true)) << "a part deleted";
      EXPECT_TRUE(outcome.removed.IsEmpty());
      EXPECT_TRUE(outcome.gone.IsEmpty()) << "a card that could not be read taken for one deleted";
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(failures, 0);
}

// The result's reads with one statement failing at each place in turn: a
// row left out is said (the read's failure comes back), and a refresh never
// takes a member it could not read for one another program deleted.
TEST_F(DupDb, AReadThatFailsIsSaidAndIsNoMemberGone) {
  EnsureDupSettings(m_obj, m_db);
  PutAddress("Sato", "sato");
  PutAddress("Sato", "sato");
  PutAddress("Sato", "sato");
  CSelectTips starts, members;
  ASSERT_EQ(FindDuplicates(m_obj, m_db, FUKURO_ADDRESSBOOK, CPIMTime(), CPIMTime(), starts, members), 0);
  bool finished = false;
  for (int64_t n = 1; n < 100 && !finished; ++n) {
    SCOPED_TRACE(n);
    CDupResultModel model(m_obj, m_db, FUKURO_ADDRESSBOOK, DupKind::Address, {});
    model.SetLists(starts, members);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    int32_t failed = KIT_OK;
    const size_t rows = model.ReadRows(&failed).size();
    finished = SqlFaults::Statements() < n;
    SqlFaults::Clear();
    EXPECT_TRUE(rows == 3 || failed != KIT_OK) << rows << " rows shown as the whole result";
    SqlFaults::FailStatement(n);
    model.DropUnreadable();
    SqlFaults::Clear();
    EXPECT_EQ(model.Members().GetSize(), 3);
  }
  EXPECT_TRUE(finished);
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
