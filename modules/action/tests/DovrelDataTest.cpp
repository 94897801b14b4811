// The action module's reads and writes without a window, read back through
// another database object.
#include "DovrelItemData.h"
#include "DovrelListData.h"
#include "DovrelRules.h"
#include "DovrelTestDb.h"
#include "FukuroScope.h"
#include "Sql.h"
#include "SortCnd.h"

#include <algorithm>

namespace dovreltest {
namespace {

std::vector<uint32_t> V(const CSelectTips& ids) { return {ids.begin(), ids.end()}; }
// The ids arrive as int32_t, the type PutItem returns, and each is cast on the way in. Compared
// through V, two selections are equal only if their order agrees as well as their ids.
CSelectTips S(std::initializer_list<int32_t> ids) {
  CSelectTips out;
  for (int32_t id : ids) out.Add(static_cast<uint32_t>(id));
  return out;
}

class DovrelData : public DovrelDb {
 protected:
  // An ASSERT that fails leaves the test body at once, but TearDown still runs. Clearing first
  // keeps a statement still set to fail from hitting the base class's clean-up or the next test.
  void TearDown() override {
    SqlFaults::Clear();
    DovrelDb::TearDown();
  }
  // The folder's rows read on two records at a time in an object of the
  // reading's own, as the list reads them between events.
  static bool ReadAll(CDovrelListData& data, int filter, int secretMode, std::vector<CDovrelRow>& rows) {
    // The walker is declared before the scope, so the scope is destroyed first, while the walker
    // still exists.
    CULDAObj walker;
    std::unique_ptr<CFukuroScope> open;
    if (!data.BeginRowWalk(walker, open)) return false;
    // Rows gather over the batches: three records do not fit into one batch of 2, yet the caller
    // finds all three in rows. So rows has to be empty when the walk starts, and the end flag, not
    // an empty batch, stops the loop.
    for (bool end = false; !end;)
      if (!data.ReadRowsOn(walker, 2, filter, secretMode, rows, &end)) return false;
    return true;
  }
  // Errors reported, as "message/location".
  std::vector<std::string> m_errors;
  // Works for item and list data alike, as both offer SetErrorSink. The lambda holds the fixture's
  // this pointer, and the third argument is dropped, so tests compare only message and location.
  template <class T>
  void Sink(T& data) {
    data.SetErrorSink([this](int message, int location, int32_t) {
      m_errors.push_back(std::to_string(message) + "/" + std::to_string(location));
    });
  }
};

TEST_F(DovrelData, ItemStoreWritesEveryFieldAndKeepsAMissingStartMissing) {
  CDovrelItemData data(m_obj, m_db);
  Sink(data);
  CDovrelItem item;
  item.hasStart = true;
  item.start = CPIMTime(2025, 3, 10, 0, 0, 0);
  item.priority = 1;
  item.memo = Utf8ToCp932("買い物");
  item.links = S({77});
  ASSERT_EQ(data.Store(item), KIT_OK);
  // The item went in without an id; Store puts the new record's id into it, and the checks below
  // read the record by that id.
  ASSERT_NE(item.id, 0);
  CStoredItem s = Stored(item.id);
  EXPECT_TRUE(s.hasStart);
  EXPECT_EQ(s.start, CPIMTime(2025, 3, 10, 0, 0, 0));
  EXPECT_FALSE(s.hasDue);
  EXPECT_EQ(s.priority, 1);
  EXPECT_EQ(s.memo, "買い物");
  EXPECT_EQ(s.links, std::vector<uint32_t>{77});
  EXPECT_EQ(s.done, 0);
  // An item that is not done has no empty done date: the far date 2099-12-31 is stored in its
  // place.
  EXPECT_EQ(s.doneDate, CPIMTime(2099, 12, 31, 0, 0, 0));

  // An imported item without a start date: saved, it still has none.
  CItemFields imported;
  imported.start.reset();
  const int32_t id = PutItem(imported);
  CDovrelItem loaded;
  ASSERT_TRUE(data.Load(id, loaded));
  EXPECT_FALSE(loaded.hasStart);
  // The memo is edited so that an ordinary change goes through Store. A start date filled in by
  // either Load or Store would show up in the record.
  loaded.memo += "x";
  ASSERT_EQ(data.Store(loaded), KIT_OK);
  EXPECT_FALSE(Stored(id).hasStart);
  EXPECT_TRUE(m_errors.empty());
}

TEST_F(DovrelData, UncheckingStoresTheFarDoneDate) {
  CItemFields fields;
  fields.done = 1;
  const int32_t id = PutItem(fields);
  CDovrelItemData data(m_obj, m_db);
  CDovrelItem item;
  ASSERT_TRUE(data.Load(id, item));
  ASSERT_EQ(item.done, 1);
  // Only the flag is turned back; the test leaves the item's date alone, so the far date found
  // below has to come from Store.
  item.done = 0;
  ASSERT_EQ(data.Store(item), KIT_OK);
  const CStoredItem s = Stored(id);
  EXPECT_EQ(s.done, 0);
  EXPECT_EQ(s.doneDate, CPIMTime(2099, 12, 31, 0, 0, 0));
}

TEST_F(DovrelData, AChangeMadeMeanwhileIsNotOverwrittenUnlessAsked) {
  const int32_t id = PutItem("元");
  CDovrelItemData data(m_obj, m_db);
  CDovrelItem item;
  ASSERT_TRUE(data.Load(id, item));
  // The change falls between Load and Store, so the item still carries the stamp of the older
  // record. Store answers KITERR_CHANGED and leaves "他" in place; only the second argument true
  // writes over it.
  ChangeMemo(id, "他");
  item.memo = Utf8ToCp932("こちら");
  EXPECT_EQ(data.Store(item), KITERR_CHANGED);
  EXPECT_EQ(Stored(id).memo, "他");
  EXPECT_EQ(data.Store(item, true), KIT_OK);
  EXPECT_EQ(Stored(id).memo, "こちら");
  // The stamp is renewed by the own write: the next one goes through.
  item.memo = Utf8ToCp932("次");
  EXPECT_EQ(data.Store(item), KIT_OK);
  EXPECT_EQ(Stored(id).memo, "次");
}

TEST_F(DovrelData, StoringAnItemDeletedElsewhereFailsAndIsReported) {
  const int32_t id = PutItem("元");
  CDovrelItemData data(m_obj, m_db);
  Sink(data);
  CDovrelItem item;
  ASSERT_TRUE(data.Load(id, item));
  Remove(id);
  item.memo = Utf8ToCp932("新");
  const int32_t status = data.Store(item);
  EXPECT_NE(status, KIT_OK);
  // Deleted and changed have to stay distinct answers: a changed record can be stored over with
  // true, as in the test before, while here there is no record left to overwrite.
  EXPECT_NE(status, KITERR_CHANGED);
  EXPECT_EQ(m_errors, std::vector<std::string>{"758/1812"});
  EXPECT_FALSE(Stored(id).exists);
  // The failed store leaves the edited text in the caller's item, so what was typed is not lost
  // with the record.
  EXPECT_EQ(Cp932ToUtf8(item.memo), "新");
}

TEST_F(DovrelData, LoadRefusesAnotherKindAndReportsAMissingItem) {
  CDovrelItemData data(m_obj, m_db);
  Sink(data);
  CDovrelItem item;
  EXPECT_FALSE(data.Load(987654, item));
  EXPECT_EQ(m_errors, std::vector<std::string>{"785/1807"});
  // A memo record filed in the action folder by another program.
  CFukuroScope lock(m_obj, m_db, FUKURO_ACTION, CFukuroScope::kLock);
  // Id 0 makes PutTip create a record instead of replacing one; the new id comes back in memo.
  m_obj.SetTipID(0);
  ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
  ASSERT_TRUE(m_obj.SetMemo("m"));
  int32_t memo = 0;
  ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ACTION, &memo), KIT_OK);
  lock.Close();
  // The id exists and the folder is the right one, so it is the record's kind alone that makes
  // Load refuse it.
  EXPECT_FALSE(data.Load(memo, item));
}

TEST_F(DovrelData, ListLinksDropsOnlyLinksToRecordsThatAreGone) {
  const int32_t a = PutItem("a"), gone = PutItem("gone"), c = PutItem("c");
  CItemFields secret;
  secret.secret = 1;
  const int32_t hidden = PutItem(secret);
  Remove(gone);
  CDovrelItemData data(m_obj, m_db);
  // ListLinks edits this selection in place and fills shown separately. From {a, gone, hidden, c}
  // in secret mode 1, links becomes {a, hidden, c} and shown {a, c}: a hidden record still exists,
  // so its link must survive a later save.
  CSelectTips links = S({a, gone, hidden, c});
  std::vector<int32_t> shown;
  EXPECT_TRUE(data.ListLinks(links, 1, shown));
  EXPECT_EQ(V(links), V(S({a, hidden, c})));
  EXPECT_EQ(shown, (std::vector<int32_t>{a, c}));

  // A read that fails for another reason keeps the link, unshown.
  for (int64_t n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    CSelectTips again = S({a, c});
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    // The result is not checked, because a high n may lie beyond the last statement the call runs.
    // What has to hold for every n is that a failed read is not taken for a deleted record.
    data.ListLinks(again, 0, shown);
    SqlFaults::Clear();
    EXPECT_EQ(V(again), V(S({a, c})));
  }
}

TEST_F(DovrelData, FilterAndSortSettings) {
  CDovrelListData data(m_obj, m_db);
  // Nothing stored: all items, and the word is written at once.
  EXPECT_EQ(data.ReadFilter(), 2);
  std::string word;
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  // Read through another object, the word proves that ReadFilter stored its default and did not
  // merely return it.
  ASSERT_TRUE(other.EstFileReadStr(m_db, "ActionList", "DispStatus", "", word));
  EXPECT_EQ(Cp932ToUtf8(word), "すべて");
  ASSERT_TRUE(other.EstFileWriteStr(m_db, "ActionList", "DispStatus", Utf8ToCp932("未チェック")));
  // The same data object answers 2 first and 0 now, so the setting is read from the database again
  // on each call.
  EXPECT_EQ(data.ReadFilter(), 0);

  // Another program's order: none of the six.
  SortCnd foreign{SortKey{{'T', 'C', 'D', 'Y', 0}, SORTTYPE_DATE, SORTDIR_ASCENDING}};
  ASSERT_EQ(other.FukuroSort(m_db, FUKURO_ACTION, &foreign), KIT_OK);
  EXPECT_EQ(data.ReadSortMode(), -1);
  ASSERT_TRUE(data.ChangeSort(3));
  // ChangeSort has to reach the folder's stored order: this second object shares nothing with the
  // first but the database.
  CDovrelListData second(other, m_db);
  EXPECT_EQ(second.ReadSortMode(), 3);
  data.WriteSettings(1, 3);
  ASSERT_TRUE(other.EstFileReadStr(m_db, "ActionList", "SortStatus", "", word));
  EXPECT_EQ(Cp932ToUtf8(word), "期限日新しい順");
  ASSERT_TRUE(other.EstFileReadStr(m_db, "ActionList", "DispStatus", "", word));
  EXPECT_EQ(Cp932ToUtf8(word), "チェック済み");
}

TEST_F(DovrelData, RowsFollowTheStoredOrderFilterAndSecretMode) {
  CItemFields s;
  s.memo = "b\r\nsecond line";
  s.priority = 3;
  s.due = CPIMTime(2005, 3, 7, 0, 0, 0);
  const int32_t b = PutItem(s);
  s = {};
  s.memo = "a";
  s.priority = 1;
  s.done = 1;
  const int32_t a = PutItem(s);
  s = {};
  s.memo = "secret";
  s.secret = 1;
  s.priority = 4;
  const int32_t hidden = PutItem(s);
  CDovrelListData data(m_obj, m_db);
  // Mode 1 sorts by priority, ascending: a (1), b (3), hidden (4). The items were created as b, a,
  // hidden, so creation order would not pass.
  ASSERT_TRUE(data.ChangeSort(1));
  std::vector<CDovrelRow> rows;
  ASSERT_TRUE(ReadAll(data, 2, 0, rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, a);
  EXPECT_EQ(Cp932ToUtf8(rows[0].priorityText), "緊急");
  EXPECT_EQ(rows[1].id, b);
  EXPECT_EQ(rows[1].dueText, "05/03/07");
  // Only the first character is compared; how the line break in the memo is shown is left open
  // here.
  EXPECT_EQ(rows[1].memoText.substr(0, 1), "b");
  EXPECT_EQ(rows[2].id, hidden);
  EXPECT_EQ(rows[2].dueText, "");

  // Filter 0 keeps the done item a, filter 1 the two that are not done, filter 2 both kinds.
  // Secret mode 1 then takes hidden out of whatever the filter left, so {1, 1} leaves b alone.
  const struct {
    int filter, secretMode;
    std::vector<int32_t> ids;
  } cases[] = {{0, 0, {a}}, {1, 0, {b, hidden}}, {2, 1, {a, b}}, {1, 1, {b}}};
  for (const auto& c : cases) {
    // The walk adds to rows, so the ids of the previous case would otherwise be counted again.
    rows.clear();
    ASSERT_TRUE(ReadAll(data, c.filter, c.secretMode, rows));
    std::vector<int32_t> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    EXPECT_EQ(ids, c.ids) << c.filter << " " << c.secretMode;
  }
}

TEST_F(DovrelData, CheckRowsWritesOnlyWhatDiffers) {
  CItemFields s;
  s.done = 1;
  const int32_t done = PutItem(s);
  const int32_t open = PutItem("open");
  CDovrelListData data(m_obj, m_db);
  CSelectTips changed;
  // The row of done still shows "not done": the stored value decides.
  ASSERT_TRUE(data.CheckRows({{done, 0}, {open, 0}}, 1, changed));
  // The row passed for done says 0 and the wanted state is 1, but the record already holds 1. It
  // is neither written nor listed as changed; open is both.
  EXPECT_EQ(V(changed), V(S({open})));
  EXPECT_EQ(Stored(open).done, 1);
  EXPECT_EQ(Stored(done).doneDate, CPIMTime(2025, 2, 2, 10, 0, 0));
  ASSERT_TRUE(data.CheckRows({{open, 1}}, 0, changed));
  EXPECT_EQ(Stored(open).done, 0);
  EXPECT_EQ(Stored(open).doneDate, CPIMTime(2099, 12, 31, 0, 0, 0));
}

TEST_F(DovrelData, DeleteAllLeavesItemsTheSecretModeHides) {
  const int32_t plain = PutItem("plain");
  CItemFields s;
  s.secret = 1;
  const int32_t secret = PutItem(s);
  s = {};
  s.done = 1;
  const int32_t done = PutItem(s);
  CDovrelListData data(m_obj, m_db);
  CSelectTips removed;
  // Secret mode 1 spares the secret item, while the done one goes like the plain one: being done
  // does not protect an item.
  ASSERT_TRUE(data.DeleteAll(1, removed));
  std::vector<uint32_t> got = V(removed);
  // Both sides are sorted because the order of the removed ids is not part of what is tested.
  std::sort(got.begin(), got.end());
  std::vector<uint32_t> want{static_cast<uint32_t>(plain), static_cast<uint32_t>(done)};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(Folder(FUKURO_ACTION), std::vector<uint32_t>{static_cast<uint32_t>(secret)});
  ASSERT_TRUE(data.DeleteAll(0, removed));
  EXPECT_TRUE(Folder(FUKURO_ACTION).empty());
}

TEST_F(DovrelData, AFailedDeleteAllRemovesNothing) {
  const int32_t a = PutItem("a"), b = PutItem("b");
  CDovrelListData data(m_obj, m_db);
  Sink(data);
  int64_t statements = 0;
  {
    // How many statements the collection and removal run, on a copy.
    const int32_t c = PutItem("c");
    CDovrelListData probe(m_obj, m_db);
    // The counter starts afresh here, so that Statements gives the cost of the collection alone,
    // without the PutItem calls before it.
    SqlFaults::Clear();
    CSelectTips ids;
    ASSERT_TRUE(probe.CollectAllIds(false, 0, ids));
    statements = SqlFaults::Statements();
    Remove(c);
  }
  // A failure inside the removal itself.
  SqlFaults::Clear();
  // The count was taken with three items stored and two remain, so the statement after it is meant
  // to fall behind the walk and into the removal.
  SqlFaults::FailStatement(statements + 1);
  CSelectTips removed;
  EXPECT_FALSE(data.DeleteAll(0, removed));
  SqlFaults::Clear();
  // On failure the list of removed ids stays empty, matching the folder, where both items are
  // still stored.
  EXPECT_TRUE(removed.IsEmpty());
  EXPECT_EQ(Folder(FUKURO_ACTION).size(), 2u);
  EXPECT_FALSE(m_errors.empty());
  EXPECT_TRUE(Stored(a).exists && Stored(b).exists);
}

TEST_F(DovrelData, DuplicatesAreNewAndNotDone) {
  CItemFields s;
  s.done = 1;
  s.memo = "dup";
  const int32_t id = PutItem(s);
  CDovrelListData data(m_obj, m_db);
  const CSelectTips copies = data.Duplicate(S({id}));
  ASSERT_EQ(copies.GetSize(), 1);
  const CStoredItem copy = Stored(static_cast<int32_t>(copies.GetAt(0)));
  EXPECT_EQ(copy.memo, "dup");
  // The memo is copied but the done state is not: the source has done 1, the copy gets 0 with the
  // far date, and the source keeps its 1.
  EXPECT_EQ(copy.done, 0);
  EXPECT_EQ(copy.doneDate, CPIMTime(2099, 12, 31, 0, 0, 0));
  EXPECT_EQ(Stored(id).done, 1);
}

}  // namespace
}  // namespace dovreltest
