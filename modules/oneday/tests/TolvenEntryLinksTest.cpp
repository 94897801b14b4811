// Reading an entry's links for its icons, and linking a drop onto it.
#include "TolvenEntryLinks.h"

#include "PIMDropCopy.h"
#include "PIMList.h"
#include "EngineStatus.h"
#include "TolvenPaneTestDb.h"

#include <gtest/gtest.h>

using namespace tolven;
using tolventest::Day;

namespace {

class TolvenEntryLinksDb : public tolventest::PaneDb {
 protected:
  int32_t PutDocument(const std::string& fileName) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(fileName));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DOCUMENT, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  // Records of this database dropped onto the entry.
  CLinkDropResult Drop(int32_t entry, uint32_t dropped) {
    CPIMList list;
    list.SetDBID(m_db);
    CPIMDropCopy copy;
    copy.m_lValue = CPIMDropCopy::kSameDB;
    copy.m_lSourceDB = m_db;
    copy.m_Tips.Add(dropped);
    return LinkDroppedRecords(m_obj, m_db, FUKURO_DAYSCHEDULE, entry, list, copy);
  }
  int32_t Entry(std::vector<uint32_t> links) {
    tolventest::Schedule s;
    s.start = Day(2026, 12, 14, 10, 0);
    s.end = Day(2026, 12, 14, 11, 0);
    s.memo = "entry";
    s.links = std::move(links);
    return PutSchedule(s);
  }
};

TEST_F(TolvenEntryLinksDb, UnreadableSecretAndUnsafeLinks) {
  const uint32_t memo = static_cast<uint32_t>(PutMemo("memo"));
  const uint32_t secret = static_cast<uint32_t>(PutMemo("secret", 1));
  const uint32_t outside = static_cast<uint32_t>(PutDocument("..\\x.txt"));
  const uint32_t gone = 987654;
  const CSelectTips links{gone, memo, secret, outside};

  const CKeptLinks all = ReadKeptLinks(m_obj, m_db, links, false);
  EXPECT_EQ(all.ids, (std::vector<uint32_t>{memo, secret, outside}));
  ASSERT_EQ(all.icons.size(), 3u);
  EXPECT_EQ(all.icons[0].kind, TIPFLAG_MEMO);
  // A document naming a file outside the document folder shows its kind.
  EXPECT_EQ(all.icons[2].kind, TIPFLAG_DOCUMENT);
  EXPECT_TRUE(all.icons[2].path.empty());
  EXPECT_EQ(ReadKeptLinks(m_obj, m_db, links, true).ids, (std::vector<uint32_t>{memo, outside}));
}

TEST_F(TolvenEntryLinksDb, ADropIsLinkedBeforeTheEntrysLinks) {
  const uint32_t old = static_cast<uint32_t>(PutMemo("old"));
  const int32_t entry = Entry({old});
  const uint32_t dropped = static_cast<uint32_t>(PutMemo("dropped"));
  const CLinkDropResult r = Drop(entry, dropped);
  EXPECT_EQ(r.box, 0);
  EXPECT_TRUE(r.written);
  EXPECT_EQ(LinksOf(entry), (std::vector<uint32_t>{dropped, old}));
}

// The entry's folder held by another writer (a window's batch, another
// program's import): nothing is stored, and the drop is refused as a write
// kept out (758 with the busy status, which the box says as a save another
// program keeps out), never as a failed read.
TEST_F(TolvenEntryLinksDb, ADropWhileAnotherWriterHoldsTheFolderIsRefusedAsAWrite) {
  const int32_t entry = Entry({});
  const uint32_t dropped = static_cast<uint32_t>(PutMemo("dropped"));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  {
    CFukuroScope held(other, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_TRUE(held.IsOpen());
    const CLinkDropResult r = Drop(entry, dropped);
    EXPECT_EQ(r.box, 758);
    EXPECT_EQ(r.status, ENGERR_BUSY);
    EXPECT_FALSE(r.written);
  }
  EXPECT_TRUE(LinksOf(entry).empty());
}

TEST_F(TolvenEntryLinksDb, AtSixtyFourLinksACrossDatabaseDropStoresNothing) {
  std::vector<uint32_t> many;
  for (int i = 0; i < 64; ++i) many.push_back(static_cast<uint32_t>(PutMemo("m" + std::to_string(i))));
  const int32_t entry = Entry(many);
  std::string name = "other";
  int32_t otherDb = 0;
  ASSERT_EQ(m_obj.Create(name, &otherDb), KIT_OK);
  const int32_t foreign = PutMemoIn(m_obj, otherDb, "foreign");
  const int32_t memosBefore = FolderSize(FUKURO_MEMO);

  CPIMList list;
  list.SetDBID(m_db);
  CPIMDropCopy copy;
  copy.m_lValue = CPIMDropCopy::kOtherDB;
  copy.m_lSourceDB = otherDb;
  copy.m_Tips.Add(static_cast<uint32_t>(foreign));
  const CLinkDropResult r = LinkDroppedRecords(m_obj, m_db, FUKURO_DAYSCHEDULE, entry, list, copy);
  EXPECT_EQ(r.box, 789);
  EXPECT_FALSE(r.written);
  EXPECT_EQ(FolderSize(FUKURO_MEMO), memosBefore);  // no copy left behind
  EXPECT_EQ(LinksOf(entry), many);
  // The folder was closed: it lock-opens again at once.
  CFukuroScope again(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
  EXPECT_TRUE(again.IsOpen());
}

// Links to records deleted since the entry was stored count for nothing
// against the limit, and leave the entry as the drop is stored.
TEST_F(TolvenEntryLinksDb, LinksToDeletedRecordsNeitherCountNorStay) {
  std::vector<uint32_t> many;
  for (int i = 0; i < 64; ++i) many.push_back(static_cast<uint32_t>(PutMemo("m" + std::to_string(i))));
  const int32_t entry = Entry(many);
  CSelectTips gone;
  for (int i = 0; i < 60; ++i) gone.Add(many[static_cast<size_t>(i)]);
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, gone), KIT_OK);
  }
  const uint32_t dropped = static_cast<uint32_t>(PutMemo("dropped"));
  const CLinkDropResult r = Drop(entry, dropped);
  EXPECT_EQ(r.box, 0);
  EXPECT_TRUE(r.written);
  std::vector<uint32_t> expected{dropped};
  expected.insert(expected.end(), many.begin() + 60, many.end());
  EXPECT_EQ(LinksOf(entry), expected);
}

TEST_F(TolvenEntryLinksDb, ADropOnARecordThatWentIsAReadError) {
  CPIMList list;
  CPIMDropCopy copy;
  copy.m_lValue = CPIMDropCopy::kSameDB;
  copy.m_lSourceDB = m_db;
  copy.m_Tips.Add(static_cast<uint32_t>(PutMemo("x")));
  const CLinkDropResult r = LinkDroppedRecords(m_obj, m_db, FUKURO_DAYSCHEDULE, 999999, list, copy);
  EXPECT_EQ(r.box, 785);
  EXPECT_NE(r.status, KIT_OK);
}

}  // namespace
