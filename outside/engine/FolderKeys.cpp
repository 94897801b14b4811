/*
 * Keeps sorted orders of a folder's members as database rows: an order's shape in orders, its
 * members under sortable keys in entries, and in tallies the number of entries for each key
 * prefix, the bucket. Joins, leaves and rekeys change entries at once but note the changed counts
 * in nested frames; PopFrame hands a frame to the one below or drops it, and Flush writes the
 * outermost to tallies. Readers walk entries by key with Rows, or reach a position through Sums
 * and At. Orders caches the shapes until a shared epoch moves.
 */
#include "FolderKeys.h"

#include "DatabaseFile.h"
#include "EngineAssert.h"
#include "EngineLog.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kConstraint = 19;  // SQLite's primary code for a broken constraint

// Above every key: no key begins with 0xFF (FolderOrder.h: an insertion key
// begins with a record id below 2^31, a keyed one with a marker).
constexpr std::string_view kAboveAll = "\xFF";

}  // namespace

// Moving the shared epoch makes each holder of cached orders read them again at its next Orders
// call. m_changed stays set until Committed, which has to move the epoch once more.
void CFolderKeys::Changed() {
  m_changed = true;
  ++m_db.Shared().ordersEpoch;
  Forget();
}

// The second move is needed because another connection may have read its orders between Changed
// and the commit: it saw the rows from before the write, yet filed them under the epoch Changed
// had set.
void CFolderKeys::Committed() {
  if (!m_changed) return;
  m_changed = false;
  ++m_db.Shared().ordersEpoch;
}

// The pointer stands only until the cache is cleared, so callers that go on to drop orders copy
// the rows first. Null means a failed read; a folder without readable orders gives an empty
// vector.
const std::vector<CFolderKeys::COrderRow>* CFolderKeys::Orders(int32_t folder) {
  // The epoch is taken before the rows are read. A change that comes during the read then leaves
  // an older epoch noted here, and the next call reads again.
  if (const uint64_t epoch = m_db.Shared().ordersEpoch.load(); epoch != m_epoch) {
    m_orders.clear();
    m_epoch = epoch;
  }
  if (const auto it = m_orders.find(folder); it != m_orders.end()) return &it->second;
  CSqlStatement* st = m_db.Sql().Prepare("SELECT id, shape, used FROM orders WHERE folder=?1 ORDER BY id");
  if (!st) return nullptr;
  st->Bind(1, folder);
  std::vector<COrderRow> rows;
  while (st->Step()) {
    const auto order = OrderFromShape(st->Blob(1));
    if (!order) {
      // A key type this program does not know (registered by another one):
      // its entries are kept as they are, and never read here.
      qCWarning(lcEngine) << "an order of folder" << folder << "uses an unknown key type";
      continue;
    }
    rows.push_back({st->Int(0), *order, st->Int(2)});
  }
  if (st->Failed()) return nullptr;
  return &m_orders.emplace(folder, std::move(rows)).first->second;
}

// Null stands both for an order that is not kept and for a failed read; Drop tells the two apart
// by the connection's last error.
const CFolderKeys::COrderRow* CFolderKeys::Find(int32_t folder, const CFolderOrder& order) {
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return nullptr;
  for (const COrderRow& row : *rows)
    if (row.order == order) return &row;
  return nullptr;
}

// Makes the order the folder's latest used, building its entries when it is not kept yet. The used
// column is a rising counter and no time: with orders at 3, 5 and 4, selecting the one at 4 sets
// it to 6, and selecting the one at 5 writes nothing.
bool CFolderKeys::Select(int32_t folder, const CFolderOrder& order, const std::function<void()>& progress) {
  ENGINE_ASSERT(m_kept && HasFrame());
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return false;
  int64_t latest = 0;
  for (const COrderRow& row : *rows) latest = std::max(latest, row.used);
  if (const COrderRow* kept = Find(folder, order)) {
    if (kept->used == latest) return true;
    CSqlStatement* st = m_db.Sql().Prepare("UPDATE orders SET used=?2 WHERE id=?1");
    if (!st || !st->Bind(1, kept->id).Bind(2, latest + 1).Run()) return false;
    Changed();
    return true;
  }
  // Room for the new one: the least lately used go.
  std::vector<COrderRow> others = *rows;
  std::sort(others.begin(), others.end(), [](const COrderRow& a, const COrderRow& b) { return a.used < b.used; });
  // Leaves kKept - 1 orders, so that the new one makes kKept. Were kKept 4 with five orders kept,
  // i = 0 and i = 1 would go and three stay. Orders of unknown key types are not in the list, so
  // they neither count here nor are dropped.
  for (size_t i = 0; i + kKept <= others.size(); ++i)
    if (!DropOrder(others[i].id)) return false;
  CSqlStatement* st = m_db.Sql().Prepare("INSERT INTO orders(folder, shape, used) VALUES(?1, ?2, ?3)");
  if (!st || !st->Bind(1, folder).BindBlob(2, OrderShape(order)).Bind(3, latest + 1).Run()) return false;
  // Taken before Fill runs, since its own inserts can move the connection's last insert id.
  const int64_t ord = m_db.Sql().LastInsertId();
  Changed();
  return Fill(ord, folder, order, progress);
}

bool CFolderKeys::Drop(int32_t folder, const CFolderOrder& order) {
  ENGINE_ASSERT(m_kept && HasFrame());
  // Clears an earlier error, so that after a null from Find a last error of 0 can only mean that
  // the order is not kept, which counts as success.
  m_db.Sql().NoteSuccess();
  const COrderRow* kept = Find(folder, order);
  if (!kept) return m_db.Sql().LastError() == 0;
  return DropOrder(kept->id);
}

// Writes the order's row alone, with no entries or counts, so it suits a folder that has no
// members yet; Join adds the entries as they come.
bool CFolderKeys::AddFolder(int32_t folder) {
  CSqlStatement* st = m_db.Sql().Prepare("INSERT INTO orders(folder, shape, used) VALUES(?1, ?2, 1)");
  if (!st || !st->Bind(1, folder).BindBlob(2, OrderShape(DefaultOrder(folder))).Run()) return false;
  Changed();
  return true;
}

bool CFolderKeys::DropFolder(int32_t folder) {
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return false;
  // A copy, because DropOrder ends in Changed, after which the cached rows no longer stand.
  const std::vector<COrderRow> all = *rows;
  for (const COrderRow& row : all)
    if (!DropOrder(row.id)) return false;
  // Orders of key types this program does not know go too.
  CSqlStatement* st = m_db.Sql().Prepare("SELECT id FROM orders WHERE folder=?1");
  if (!st) return false;
  // The ids are gathered before anything is deleted: deleting from orders while a SELECT still
  // walks it would leave open which rows the walk meets.
  std::vector<int64_t> left;
  st->Bind(1, folder);
  while (st->Step()) left.push_back(st->Int(0));
  if (st->Failed()) return false;
  for (int64_t ord : left)
    if (!DropOrder(ord)) return false;
  return true;
}

bool CFolderKeys::DropOrder(int64_t ord) {
  for (const char* sql : {"DELETE FROM entries WHERE ord=?1", "DELETE FROM tallies WHERE ord=?1",
                          "DELETE FROM orders WHERE id=?1"}) {
    CSqlStatement* st = m_db.Sql().Prepare(sql);
    if (!st || !st->Bind(1, ord).Run()) return false;
  }
  // Count changes still waiting for this order go from all frames too. Otherwise Flush would
  // insert them into tallies as the counts of an order that is gone.
  for (CDeltas& frame : m_frames) std::erase_if(frame, [ord](const auto& d) { return d.first.first == ord; });
  Changed();
  return true;
}

bool CFolderKeys::Fill(int64_t ord, int32_t folder, const CFolderOrder& order, const std::function<void()>& progress) {
  // Keys made first and written in order: appending to the index is far
  // cheaper than inserting all over it.
  std::vector<std::pair<std::string, int32_t>> entries;
  const bool scanned =
      m_db.ScanFolder(folder, order.NeedsBodies(),
                      [&](int32_t rec, int64_t seq, int64_t sub, std::optional<std::string_view> begin,
                          std::string_view body) {
                        entries.emplace_back(OrderKey(order, {rec, seq, sub, begin, body}), rec);
                      });
  if (!scanned) return false;
  // std::string compares bytes as unsigned values, as SQLite does for blobs, so this order, by key
  // and then record id, is the one the readers' ORDER BY key, rec gives.
  std::sort(entries.begin(), entries.end());
  CSqlStatement* st = m_db.Sql().Prepare("INSERT INTO entries(ord, key, rec) VALUES(?1, ?2, ?3)");
  if (!st) return false;
  // The counts go straight to the table and not through Tally, as the order is new and has no
  // counts to add to. With a bucket length of 2, the keys ab1, ab2 and ac1 give ab 2 and ac 1.
  std::map<std::string, int64_t> tallies;
  const size_t length = BucketLength(order);
  for (const auto& [key, rec] : entries) {
    if (!st->Reset().Bind(1, ord).BindBlob(2, key).Bind(3, rec).Run()) return false;
    ++tallies[key.substr(0, length)];
    if (progress) progress();
  }
  st = m_db.Sql().Prepare("INSERT INTO tallies(ord, bucket, n) VALUES(?1, ?2, ?3)");
  if (!st) return false;
  for (const auto& [bucket, n] : tallies)
    if (!st->Reset().Bind(1, ord).BindBlob(2, bucket).Bind(3, n).Run()) return false;
  return true;
}

// Notes the change in the innermost frame only, so that dropping that frame takes back just what
// was counted since it was opened. Needs an open frame, hence so does each method that adds or
// removes entries.
void CFolderKeys::Tally(int64_t ord, std::string bucket, int64_t delta) {
  ENGINE_ASSERT(HasFrame());
  m_frames.back()[{ord, std::move(bucket)}] += delta;
}

bool CFolderKeys::InsertEntry(int64_t ord, size_t bucketLength, const std::string& key, int32_t rec) {
  // The most frequent statement of a write: kept at hand for the connection.
  CSqlConnection& sql = m_db.Sql();
  // The statement kept belongs to one epoch of the connection; when that has moved, the old
  // pointer is not touched, not even to reset it. A Prepare that failed left null here and is
  // tried again.
  if (m_insertEpoch != sql.Epoch() || !m_insert) {
    m_insert = sql.Prepare("INSERT INTO entries(ord, key, rec) VALUES(?1, ?2, ?3)");
    m_insertEpoch = sql.Epoch();
  } else {
    m_insert->Reset();
  }
  CSqlStatement* st = m_insert;
  if (!st || !st->Bind(1, ord).BindBlobView(2, key).Bind(3, rec).Run()) return false;
  // Counted only once the insert has succeeded, so that a failed one leaves the counts as they
  // were.
  Tally(ord, key.substr(0, bucketLength), 1);
  return true;
}

// Succeeds also when the record has no entry in this order at all: the search by id then finds
// nothing, and no count moves.
bool CFolderKeys::DeleteEntry(int64_t ord, size_t bucketLength, const std::string& key, int32_t rec) {
  CSqlStatement* st = m_db.Sql().Prepare("DELETE FROM entries WHERE ord=?1 AND key=?2 AND rec=?3");
  if (!st || !st->Bind(1, ord).BindBlob(2, key).Bind(3, rec).Run()) return false;
  if (m_db.Sql().Changes() > 0) {
    Tally(ord, key.substr(0, bucketLength), -1);
    return true;
  }
  // Not under the key its record makes now: look for it by id (a walk of
  // the order, which only a file written otherwise than here needs).
  qCWarning(lcEngine) << "entry of record" << rec << "not under its key in order" << ord;
  st = m_db.Sql().Prepare("SELECT key FROM entries WHERE ord=?1 AND rec=?2");
  if (!st) return false;
  std::vector<std::string> found;
  st->Bind(1, ord).Bind(2, rec);
  while (st->Step()) found.emplace_back(st->Blob(0));
  if (st->Failed()) return false;
  for (const std::string& stale : found) {
    st = m_db.Sql().Prepare("DELETE FROM entries WHERE ord=?1 AND key=?2 AND rec=?3");
    if (!st || !st->Bind(1, ord).BindBlob(2, stale).Bind(3, rec).Run()) return false;
    // The count comes off the bucket of the key the entry really stood under. The bucket of the
    // key asked for never held this entry.
    Tally(ord, stale.substr(0, bucketLength), -1);
  }
  return true;
}

bool CFolderKeys::Join(int32_t folder, const CKeySource& source) { return Join(folder, source, nullptr); }

// Adds the record to each readable order of the folder; folder 0 means none and succeeds. A
// failure can come after some orders already have their entry: made then lists those, for Unjoin
// to take back.
bool CFolderKeys::Join(int32_t folder, const CKeySource& source, std::vector<CMade>* made) {
  if (!m_kept || folder == 0) return true;
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return false;
  for (const COrderRow& row : *rows) {
    const size_t length = BucketLength(row.order);
    std::string key = OrderKey(row.order, source);
    if (!InsertEntry(row.id, length, key, source.id)) return false;
    if (made) made->push_back({row.id, length, std::move(key)});
  }
  return true;
}

bool CFolderKeys::JoinBoth(int32_t home, int32_t box, const CKeySource& source, std::vector<CMade>* made) {
  if (!m_kept) return true;
  std::vector<CMade> rows;
  for (int32_t folder : {home, box}) {
    if (folder == 0) continue;
    const std::vector<COrderRow>* orders = Orders(folder);
    if (!orders) return false;
    for (const COrderRow& row : *orders) rows.push_back({row.id, BucketLength(row.order), OrderKey(row.order, source)});
  }
  // This counts orders, not folders: a home with two orders and no box also takes the single
  // statement, while a home with two orders and a box with one makes three rows and goes through
  // the loop.
  if (rows.size() != 2) {
    for (const CMade& row : rows) {
      if (!InsertEntry(row.ord, row.bucketLength, row.key, source.id)) return false;
      if (made) made->push_back(row);
    }
    return true;
  }
  // The usual case, a record of a folder and its box, in one statement.
  // "OR IGNORE" keeps SQLite from journalling the statement's pages (it
  // could otherwise stop half-way on a conflict); a conflict cannot come
  // (the record is new), and one that did would show in the count.
  CSqlStatement* st =
      m_db.Sql().Prepare("INSERT OR IGNORE INTO entries(ord, key, rec) VALUES(?1, ?2, ?3), (?4, ?5, ?6)");
  if (!st) return false;
  st->Bind(1, rows[0].ord).BindBlobView(2, rows[0].key).Bind(3, source.id);
  st->Bind(4, rows[1].ord).BindBlobView(5, rows[1].key).Bind(6, source.id);
  if (!st->Run()) return false;
  const bool both = m_db.Sql().Changes() == 2;
  // Both entries are counted and noted either way: taking them back (or
  // the scope's rollback) leaves entries and tallies as they were.
  for (CMade& row : rows) {
    Tally(row.ord, row.key.substr(0, row.bucketLength), 1);
    if (made) made->push_back(std::move(row));
  }
  // Noted by hand, because OR IGNORE passes over a conflict without an error and the caller would
  // get false with no reason for it.
  if (!both) m_db.Sql().NoteFailure(kConstraint, "an order entry that was there already");
  return both;
}

// Works from the keys noted when the entries were made, so neither the record nor the folder's
// orders are read again. One is taken off for each noted entry without asking how many rows went,
// matching JoinBoth, which counts both entries either way.
bool CFolderKeys::Unjoin(const std::vector<CMade>& made, int32_t rec) {
  for (const CMade& m : made) {
    CSqlStatement* st = m_db.Sql().Prepare("DELETE FROM entries WHERE ord=?1 AND key=?2 AND rec=?3");
    if (!st || !st->Bind(1, m.ord).BindBlob(2, m.key).Bind(3, rec).Run()) return false;
    Tally(m.ord, m.key.substr(0, m.bucketLength), -1);
  }
  return true;
}

// The source has to carry the values the record was last keyed with, since the entry is found by
// making its key again. With newer values DeleteEntry misses and falls back to walking the order.
bool CFolderKeys::Leave(int32_t folder, const CKeySource& source) {
  if (!m_kept || folder == 0) return true;
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return false;
  for (const COrderRow& row : *rows)
    if (!DeleteEntry(row.id, BucketLength(row.order), OrderKey(row.order, source), source.id)) return false;
  return true;
}

// Takes out the entries of the records that members lists for the folder. Has to run while those
// rows are still in members, because the mixed case below picks the entries by them.
bool CFolderKeys::LeaveReferences(int32_t folder, int64_t references) {
  if (!m_kept || folder == 0) return true;
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return false;
  for (const COrderRow& row : *rows) {
    // A box of references only (the search results) leaves whole: every
    // entry and every count of its orders goes.
    std::vector<std::pair<std::string, int64_t>> buckets;
    if (!Buckets(row.id, &buckets)) return false;
    int64_t total = 0;
    for (const auto& bucket : buckets) total += bucket.second;
    // Buckets includes the changes not yet flushed, so the total is the number of entries now.
    // With 500 entries and 500 references nothing else is in the order and it is emptied whole;
    // with 498 references two entries have to stay, and the rest is picked out by members.
    if (total == references) {
      CSqlStatement* st = m_db.Sql().Prepare("DELETE FROM entries WHERE ord=?1");
      if (!st || !st->Bind(1, row.id).Run()) return false;
      for (auto& [bucket, n] : buckets)
        if (n != 0) Tally(row.id, std::move(bucket), -n);
      continue;
    }
    // The buckets' counts move by deltas like any other leave, so that a
    // scope rolled back takes them back with its entries.
    CSqlStatement* st = m_db.Sql().Prepare(
        "SELECT substr(key, 1, ?3), count(*) FROM entries WHERE ord=?1"
        " AND rec IN (SELECT rec FROM members WHERE folder=?2) GROUP BY 1");
    if (!st) return false;
    // For a blob, substr counts bytes, so the prefixes grouped here are the same buckets that
    // key.substr makes elsewhere.
    st->Bind(1, row.id).Bind(2, folder).Bind(3, static_cast<int64_t>(BucketLength(row.order)));
    // The counts per bucket are read before the delete, which removes the very rows they are
    // counted from.
    std::vector<std::pair<std::string, int64_t>> left;
    while (st->Step()) left.emplace_back(std::string(st->Blob(0)), st->Int(1));
    if (st->Failed()) return false;
    st = m_db.Sql().Prepare("DELETE FROM entries WHERE ord=?1 AND rec IN (SELECT rec FROM members WHERE folder=?2)");
    if (!st || !st->Bind(1, row.id).Bind(2, folder).Run()) return false;
    for (auto& [bucket, n] : left) Tally(row.id, std::move(bucket), -n);
  }
  return true;
}

// Moves the record's entry in the orders whose key differs between the two states. When old and
// new key share a bucket, the changes of -1 and +1 cancel out in the frame and Flush writes
// nothing for them.
bool CFolderKeys::Rekey(int32_t folder, const CKeySource& before, const CKeySource& after) {
  if (!m_kept || folder == 0) return true;
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return false;
  for (const COrderRow& row : *rows) {
    if (row.order.insertion) continue;  // the place a record joined at stays
    const std::string was = OrderKey(row.order, before);
    const std::string now = OrderKey(row.order, after);
    if (was == now) continue;
    const size_t length = BucketLength(row.order);
    if (!DeleteEntry(row.id, length, was, before.id) || !InsertEntry(row.id, length, now, after.id)) return false;
  }
  return true;
}

// Makes the same comparison as Rekey without writing: true when at least one order would move the
// record. Empty means that the orders could not be read, which is not the same as false.
std::optional<bool> CFolderKeys::Moves(int32_t folder, const CKeySource& before, const CKeySource& after) {
  if (!m_kept || folder == 0) return false;
  const std::vector<COrderRow>* rows = Orders(folder);
  if (!rows) return std::nullopt;
  for (const COrderRow& row : *rows)
    if (!row.order.insertion && OrderKey(row.order, before) != OrderKey(row.order, after)) return true;
  return false;
}

// Closes the innermost frame. With +2 below and -1 here for one bucket, keeping leaves +1 below
// and dropping leaves +2. The outermost frame has none below to add to, so its counts are lost
// unless Flush wrote them first.
void CFolderKeys::PopFrame(bool keep) {
  ENGINE_ASSERT(HasFrame());
  CDeltas frame = std::move(m_frames.back());
  m_frames.pop_back();
  if (!keep || m_frames.empty()) return;
  for (auto& [at, delta] : frame) m_frames.back()[at] += delta;
}

// Only for the outermost frame, once the inner ones are closed: what an open inner frame holds
// could still be dropped.
bool CFolderKeys::Flush() {
  ENGINE_ASSERT(m_frames.size() == 1);
  const bool any = std::any_of(m_frames.back().begin(), m_frames.back().end(),
                               [](const auto& d) { return d.second != 0; });
  if (!any) return true;
  // Adds the change to the stored count: a bucket at 10 with a change of -3 becomes 7, and a
  // bucket without a row starts at its change. A count that reaches 0 keeps its row, which Buckets
  // passes over.
  CSqlStatement* st = m_db.Sql().Prepare(
      "INSERT INTO tallies(ord, bucket, n) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(ord, bucket) DO UPDATE SET n=n+excluded.n");
  if (!st) return false;
  for (const auto& [at, delta] : m_frames.back()) {
    if (delta == 0) continue;
    if (!st->Reset().Bind(1, at.first).BindBlob(2, at.second).Bind(3, delta).Run()) return false;
  }
  // Buckets adds the open frames to the stored counts, so changes left here after being written
  // would count twice.
  m_frames.back().clear();
  return true;
}

// Hands visit up to limit entries from the anchor on, with their records' bodies. The bound closes
// the far side: ascending it is the first key no longer taken, descending the last one still
// taken, so one range of keys from low up to but without high serves both ways. A visit that
// returns false ends the walk, which still counts as success.
bool CFolderKeys::Rows(int64_t ord, bool ascending, bool inclusive, const CEntryKey& anchor, std::string_view bound,
                       size_t limit, const RowVisitor& visit) {
  static const char* const kSql[2][2] = {
      {"SELECT e.key, e.rec, r.body FROM entries e JOIN records r ON r.id=e.rec WHERE e.ord=?1"
       " AND (e.key, e.rec)<(?2, ?3) AND e.key>=?4 ORDER BY e.key DESC, e.rec DESC LIMIT ?5",
       "SELECT e.key, e.rec, r.body FROM entries e JOIN records r ON r.id=e.rec WHERE e.ord=?1"
       " AND (e.key, e.rec)<=(?2, ?3) AND e.key>=?4 ORDER BY e.key DESC, e.rec DESC LIMIT ?5"},
      {"SELECT e.key, e.rec, r.body FROM entries e JOIN records r ON r.id=e.rec WHERE e.ord=?1"
       " AND (e.key, e.rec)>(?2, ?3) AND e.key<?4 ORDER BY e.key, e.rec LIMIT ?5",
       "SELECT e.key, e.rec, r.body FROM entries e JOIN records r ON r.id=e.rec WHERE e.ord=?1"
       " AND (e.key, e.rec)>=(?2, ?3) AND e.key<?4 ORDER BY e.key, e.rec LIMIT ?5"},
  };
  CSqlStatement* st = m_db.Sql().Prepare(kSql[ascending ? 1 : 0][inclusive ? 1 : 0]);
  if (!st) return false;
  st->Bind(1, ord).BindBlob(2, anchor.key).Bind(3, anchor.rec);
  // An empty bound means no bound. Descending it works as it is, since each key is at or above the
  // empty blob; ascending nothing would be below it, so a key above all others takes its place.
  st->BindBlob(4, bound.empty() && ascending ? kAboveAll : bound);
  st->Bind(5, static_cast<int64_t>(limit));
  while (st->Step()) {
    if (!visit(st->Blob(0), static_cast<int32_t>(st->Int(1)), st->Blob(2))) {
      // Ends the statement that was left half-way, which would otherwise keep its read open.
      st->Reset();
      return true;
    }
  }
  return !st->Failed();
}

// Adds up the changes of all open frames for one order: +3 in an outer frame and -1 in an inner
// one give 2. The map sorts by order and then bucket, so the walk starts at the empty bucket name
// and stops at the next order.
std::map<std::string, int64_t> CFolderKeys::Pending(int64_t ord) const {
  std::map<std::string, int64_t> pending;
  for (const CDeltas& frame : m_frames)
    for (auto it = frame.lower_bound({ord, std::string()}); it != frame.end() && it->first.first == ord; ++it)
      pending[it->first.second] += it->second;
  return pending;
}

// Gives the buckets sorted by their bytes and without empty ones. Sums needs both: its running
// totals follow the key order, and no two buckets then start at the same position.
bool CFolderKeys::Buckets(int64_t ord, std::vector<std::pair<std::string, int64_t>>* out) {
  out->clear();
  // This connection's own writes not yet tallied in the file count too.
  std::map<std::string, int64_t> buckets = Pending(ord);
  CSqlStatement* st = m_db.Sql().Prepare("SELECT bucket, n FROM tallies WHERE ord=?1");
  if (!st) return false;
  st->Bind(1, ord);
  while (st->Step()) buckets[std::string(st->Blob(0))] += st->Int(1);
  if (st->Failed()) return false;
  for (auto& [bucket, n] : buckets)
    if (n != 0) out->emplace_back(bucket, n);
  return true;
}

const CFolderKeys::CSums* CFolderKeys::Sums(int64_t ord) {
  const uint64_t generation = m_db.ReadGeneration();
  if (const auto it = m_sums.find(ord); it != m_sums.end() && it->second.generation == generation) return &it->second;
  CSums sums;
  sums.generation = generation;
  if (!Buckets(ord, &sums.before)) return nullptr;
  // Turns each count into the number of entries before its bucket: counts of 3, 5 and 2 become 0,
  // 3 and 8, with a total of 10.
  for (auto& [bucket, n] : sums.before) {
    const int64_t count = n;
    n = sums.total;
    sums.total += count;
  }
  // Cleared before the new sums go in, so that the pointer returned stays good. The places At has
  // noted for the other orders go as well.
  if (m_sums.size() > 64) m_sums.clear();  // a few folders are read at a time
  return &(m_sums[ord] = std::move(sums));
}

// Finds the entry at a position counted from 0. A position outside the order is no error: the
// answer is true with *found false.
bool CFolderKeys::At(int64_t ord, int64_t index, CEntryKey* out, bool* found) {
  *found = false;
  const CSums* sums = Sums(ord);
  if (!sums) return false;
  if (index < 0 || index >= sums->total) return true;
  // The last bucket with fewer entries before it than index + 1, and the
  // nearest place known between its start and index.
  const auto bucket = std::upper_bound(sums->before.begin(), sums->before.end(), index,
                                       [](int64_t i, const auto& sum) { return i < sum.second; }) -
                      1;
  std::vector<CPlace>& places = m_sums[ord].places;
  const auto after = std::upper_bound(places.begin(), places.end(), index,
                                      [](int64_t i, const CPlace& p) { return i < p.index; });
  // The last noted place at or before index, used only when it lies in the same bucket; one from
  // an earlier bucket is farther away than the bucket's own start.
  const CPlace* near = after != places.begin() && (after - 1)->index >= bucket->second ? &*(after - 1) : nullptr;
  // A bucket can hold most of a folder (records whose first key is one
  // value, such as a day they were all made on): an entry nearer its end
  // is stepped to back from there, so that the last rows (End) cost as
  // little as the first, and the few pages read are the ones shown.
  const auto next = bucket + 1;
  const int64_t bucketEnd = next != sums->before.end() ? next->second : sums->total;
  // With buckets starting at 0, 3 and 8, index 7 lies 4 steps after its bucket's start and 0
  // before its end, so it is read backward. Index 5 is 2 from either side, and a tie goes forward.
  const int64_t forward = index - (near ? near->index : bucket->second);
  const int64_t backward = bucketEnd - 1 - index;
  CSqlStatement* st = nullptr;
  if (backward < forward) {
    // The last bucket has no next one whose key could bound it, so its backward read starts from
    // the end of the order.
    st = next != sums->before.end()
             ? m_db.Sql().Prepare(
                   "SELECT key, rec FROM entries WHERE ord=?1 AND key<?2 ORDER BY key DESC, rec DESC LIMIT 1 OFFSET ?3")
             : m_db.Sql().Prepare("SELECT key, rec FROM entries WHERE ord=?1 ORDER BY key DESC, rec DESC LIMIT 1 OFFSET ?3");
    if (!st) return false;
    st->Bind(1, ord).Bind(3, backward);
    if (next != sums->before.end()) st->BindBlob(2, next->first);
  } else if (near) {
    st = m_db.Sql().Prepare(
        "SELECT key, rec FROM entries WHERE ord=?1 AND (key, rec)>=(?2, ?4) ORDER BY key, rec LIMIT 1 OFFSET ?3");
    if (!st) return false;
    st->Bind(1, ord).BindBlob(2, near->entry.key).Bind(4, near->entry.rec).Bind(3, forward);
  } else {
    st = m_db.Sql().Prepare("SELECT key, rec FROM entries WHERE ord=?1 AND key>=?2 ORDER BY key, rec LIMIT 1 OFFSET ?3");
    if (!st) return false;
    st->Bind(1, ord).BindBlob(2, bucket->first).Bind(3, forward);
  }
  if (st->Step()) {
    out->key = std::string(st->Blob(0));
    out->rec = static_cast<int32_t>(st->Int(1));
    *found = true;
  }
  const bool ok = !st->Failed();
  st->Reset();
  // Notes where this index was found, unless that very place was known. After a read at 5000,
  // index 5020 in the same bucket is at most 20 steps away and not counted from the bucket's
  // start.
  if (ok && *found && (!near || near->index != index)) {
    if (places.size() >= kPlaces) places.clear();  // a few places at a time are sought near
    // Inserted in its sorted place, as the search for the nearest place above relies on ascending
    // indexes.
    places.insert(std::upper_bound(places.begin(), places.end(), index,
                                   [](int64_t i, const CPlace& p) { return i < p.index; }),
                  CPlace{index, *out});
  }
  return ok;
}

// Counts the entries from the bucket's start up to the anchor, which is counted too when
// inclusive. Added to the bucket's sum from Sums it gives a position: 3 entries before the bucket
// and 2 in it before the anchor make 5. The anchor itself need not be an entry any more.
std::optional<int64_t> CFolderKeys::BeforeInBucket(int64_t ord, std::string_view bucket, const CEntryKey& anchor,
                                                   bool inclusive) {
  CSqlStatement* st =
      m_db.Sql().Prepare(inclusive ? "SELECT count(*) FROM entries WHERE ord=?1 AND key>=?2 AND (key, rec)<=(?3, ?4)"
                                   : "SELECT count(*) FROM entries WHERE ord=?1 AND key>=?2 AND (key, rec)<(?3, ?4)");
  if (!st || !st->Bind(1, ord).BindBlob(2, bucket).BindBlob(3, anchor.key).Bind(4, anchor.rec).Step())
    return std::nullopt;
  const int64_t n = st->Int(0);
  if (!st->Run()) return std::nullopt;
  return n;
}

// Appends to ids without clearing it, and after a failed read leaves there what was read so far.
bool CFolderKeys::Ids(int64_t ord, std::vector<int32_t>* ids) {
  CSqlStatement* st = m_db.Sql().Prepare("SELECT rec FROM entries WHERE ord=?1 ORDER BY key, rec");
  if (!st) return false;
  st->Bind(1, ord);
  while (st->Step()) ids->push_back(static_cast<int32_t>(st->Int(0)));
  return !st->Failed();
}
