/*
 * Reads one folder in its current order, from the order kept in the file or, when there is none,
 * from a sorted list in memory. Open comes first and settles which; the other methods then answer
 * alike from either source. The list is built at the first call that needs it and stays as it was
 * made until the next Open. KeyOf makes a record's key in the same order, which with its id is an
 * anchor for Rows and Rank.
 */
#include "FolderView.h"

#include "BodyArena.h"
#include "DatabaseFile.h"
#include "EngineLog.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace {

// Key bytes first, then id, as the kept entries are ordered; the binary searches below need the
// list sorted by exactly this.
bool EntryLess(const CEntryKey& a, const CEntryKey& b) {
  const int c = a.key.compare(b.key);
  return c != 0 ? c < 0 : a.rec < b.rec;
}

}  // namespace

bool CFolderView::Open(CDatabaseFile& db, int32_t folder) {
  m_folder = folder;
  // Clears an earlier error, so that the LastError check below tells only of this read. The same
  // is done before KeptOrder, where null alone could mean either no kept order or a failed read.
  db.Sql().NoteSuccess();
  m_order = db.OrderOf(folder);
  if (db.Sql().LastError() != 0) return false;  // the sort condition could not be read
  m_memory.reset();
  m_ord = 0;
  if (!db.Keys().Kept()) return true;
  db.Sql().NoteSuccess();
  if (const CFolderKeys::COrderRow* row = db.KeptOrder(folder)) {
    m_ord = row->id;
    return true;
  }
  if (db.Sql().LastError() != 0) return false;
  // Every folder's current order is kept; one that is not is read as
  // before, from its members.
  qCWarning(lcEngine) << "no kept order for folder" << folder << "; made in memory";
  return true;
}

bool CFolderView::Build(CDatabaseFile& db) {
  if (m_memory) return true;
  auto list = std::make_shared<std::vector<CEntryKey>>();
  const bool ok = db.ScanFolder(m_folder, m_order.NeedsBodies(),
                                [&](int32_t rec, int64_t seq, int64_t sub, std::optional<std::string_view> begin,
                                    std::string_view body) {
                                  list->push_back({OrderKey(m_order, {rec, seq, sub, begin, body}), rec});
                                });
  if (!ok) return false;
  std::sort(list->begin(), list->end(), EntryLess);
  // Set only after a whole scan and sort, so a failed scan leaves no partial list and the next
  // call tries again.
  m_memory = std::move(list);
  return true;
}

bool CFolderView::Rows(CDatabaseFile& db, bool ascending, bool inclusive, const CEntryKey& anchor,
                       std::string_view bound, size_t limit, const CFolderKeys::RowVisitor& visit) {
  if (!InMemory()) return db.Keys().Rows(m_ord, ascending, inclusive, anchor, bound, limit, visit);
  if (!Build(db)) return false;
  const std::vector<CEntryKey>& list = *m_memory;
  // The entries in the walk's direction, then their bodies in one read.
  std::vector<const CEntryKey*> picked;
  if (ascending) {
    // With ids 3, 5 and 8 under one key and the anchor at 5, an ascending walk starts at 5 when
    // inclusive and at 8 when not; a descending one starts at 5 or at 3.
    auto it = inclusive ? std::lower_bound(list.begin(), list.end(), anchor, EntryLess)
                        : std::upper_bound(list.begin(), list.end(), anchor, EntryLess);
    for (; it != list.end() && picked.size() < limit; ++it) {
      if (!bound.empty() && std::string_view(it->key) >= bound) break;
      picked.push_back(&*it);
    }
  } else {
    auto it = inclusive ? std::upper_bound(list.begin(), list.end(), anchor, EntryLess)
                        : std::lower_bound(list.begin(), list.end(), anchor, EntryLess);
    while (it != list.begin() && picked.size() < limit) {
      --it;
      // A key equal to bound is still visited here, unlike in the ascending walk. An empty bound
      // needs no test, since no key is less than it.
      if (std::string_view(it->key) < bound) break;
      picked.push_back(&*it);
    }
  }
  // Bodies are read in batches, so a long walk holds one batch in memory at a time. The map lets
  // each batch be visited in the order picked, whatever order the bodies arrive in.
  for (size_t from = 0; from < picked.size(); from += CDatabaseFile::kBodiesAtOnce) {
    const size_t to = std::min(picked.size(), from + CDatabaseFile::kBodiesAtOnce);
    std::vector<int32_t> ids;
    for (size_t i = from; i < to; ++i) ids.push_back(picked[i]->rec);
    std::map<int32_t, std::string_view> bodies;
    CBodyArena arena;
    if (!db.Bodies(ids, [&](int32_t rec, std::string_view body) { bodies.emplace(rec, arena.Add(body)); }))
      return false;
    for (size_t i = from; i < to; ++i) {
      const auto body = bodies.find(picked[i]->rec);
      // A skipped record has already used up one of limit, so fewer visits than limit do not prove
      // that the walk reached its end.
      if (body == bodies.end()) continue;  // gone since the order was made
      // A visitor that stops the walk is a success; false is kept for failed reads.
      if (!visit(picked[i]->key, picked[i]->rec, body->second)) return true;
    }
  }
  return true;
}

std::optional<int64_t> CFolderView::Count(CDatabaseFile& db) {
  if (!InMemory()) {
    const CFolderKeys::CSums* sums = db.Keys().Sums(m_ord);
    if (!sums) return std::nullopt;
    return sums->total;
  }
  if (!m_memory) {
    // Counting needs no order.
    const int32_t n = db.MemberCount(m_folder);
    if (n < 0) return std::nullopt;
    return n;
  }
  return static_cast<int64_t>(m_memory->size());
}

bool CFolderView::At(CDatabaseFile& db, int64_t index, CEntryKey* out, bool* found) {
  *found = false;
  if (!InMemory()) return db.Keys().At(m_ord, index, out, found);
  if (!Build(db)) return false;
  // An index outside the list is no error: the call succeeds and *found stays false.
  if (index < 0 || index >= static_cast<int64_t>(m_memory->size())) return true;
  *out = (*m_memory)[static_cast<size_t>(index)];
  *found = true;
  return true;
}

// Counts the entries before anchor, or up to and including it, which is the index where it stands
// or would stand. The anchor need not be a member.
std::optional<int64_t> CFolderView::Rank(CDatabaseFile& db, const CEntryKey& anchor, bool inclusive) {
  if (!InMemory()) {
    const CFolderKeys::CSums* sums = db.Keys().Sums(m_ord);
    if (!sums) return std::nullopt;
    // Every bucket before the anchor's counts whole (FolderKeys.h).
    const std::string bucket = anchor.key.substr(0, BucketLength(m_order));
    const auto it = std::lower_bound(sums->before.begin(), sums->before.end(), bucket,
                                     [](const auto& sum, const std::string& b) { return sum.first < b; });
    // If the buckets start at 0, 40 and 100 and the anchor is in the second with 7 entries before
    // it there, the rank is 47. A bucket without a tally takes the start of the next one, or the
    // total past the last.
    const int64_t before = it == sums->before.end() ? sums->total : it->second;
    const auto inside = db.Keys().BeforeInBucket(m_ord, bucket, anchor, inclusive);
    if (!inside) return std::nullopt;
    return before + *inside;
  }
  if (!Build(db)) return std::nullopt;
  const auto it = inclusive ? std::upper_bound(m_memory->begin(), m_memory->end(), anchor, EntryLess)
                            : std::lower_bound(m_memory->begin(), m_memory->end(), anchor, EntryLess);
  return it - m_memory->begin();
}

bool CFolderView::Ids(CDatabaseFile& db, std::vector<int32_t>* ids) {
  ids->clear();
  if (!InMemory()) return db.Keys().Ids(m_ord, ids);
  if (!Build(db)) return false;
  for (const CEntryKey& e : *m_memory) ids->push_back(e.rec);
  return true;
}

// The key rec has in this folder's order. On nullopt, *failed tells a read that failed from a
// record that is missing or not a member.
std::optional<std::string> CFolderView::KeyOf(CDatabaseFile& db, int32_t rec, bool* failed) {
  *failed = false;
  int32_t home = 0;
  const auto body = db.Body(rec, &home);
  if (!body) {
    *failed = db.BodyReadFailed();
    return std::nullopt;
  }
  const CTimeKeys keys = TimeKeysOf(*body);
  // The source holds views into body and keys, so both must outlive the OrderKey call. Seq starts
  // as the record's own id, which is right for a stored or derived member.
  CKeySource source{rec, rec, 0, keys.begin, *body};
  // In any other folder the record can only be a reference, whose insertion place comes from its
  // membership row.
  if (m_folder != home && m_folder != DerivedBox(home)) {
    CSqlStatement* st = db.Sql().Prepare("SELECT seq, rowid FROM members WHERE folder=?1 AND rec=?2");
    if (!st) {
      *failed = true;
      return std::nullopt;
    }
    if (!st->Bind(1, m_folder).Bind(2, rec).Step()) {
      *failed = st->Failed();
      return std::nullopt;
    }
    // Both columns are read before Reset, which ends the row.
    source.seq = st->Int(0);
    source.sub = st->Int(1);
    st->Reset();
  }
  return OrderKey(m_order, source);
}
