#include "FolderCursor.h"

#include "EngineStatus.h"
#include "RecordCodec.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <time.h>

namespace {

constexpr int32_t kLowestRec = std::numeric_limits<int32_t>::min();
// Above every key (no key begins with 0xFF: FolderOrder.h).
const std::string kPastAllKeys = "\xFF";

bool CursorEntryLess(const CEntryKey& a, const CEntryKey& b) {
  const int c = a.key.compare(b.key);
  return c != 0 ? c < 0 : a.rec < b.rec;
}

bool FilterAccepts(const CFilter& filter, std::string_view body, int32_t id) {
  struct CRecordView {
    std::string_view body;
    int32_t id;
    std::string idText;
  } record{body, id, {}};
  // One captured reference keeps the lookup inside std::function's own
  // storage: no allocation per record.
  return filter.Matches([&record](std::string_view code) -> std::optional<std::string_view> {
    if (code != "IDID") return EncodedValue(record.body, code);
    record.idText = std::to_string(record.id);
    return std::string_view(record.idText);
  });
}

// A monotonic clock of a few milliseconds' resolution, for bounding how
// long rows stand: it costs a fraction of a precise one, and every record
// read asks it.
int64_t CoarseMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Members looked at by every cursor of the process (LookedCount).
std::atomic<uint64_t> g_looked{0};

int32_t FailureOf(CDatabaseFile& db) {
  const int32_t status = db.Sql().FailureStatus();
  return status == ENG_OK ? ENGERR_IO : status;
}

}  // namespace

void CFolderCursor::SetFilter(std::shared_ptr<const CFilter> filter, bool fromIndex) {
  m_filter = std::move(filter);
  m_bounds.reset();
  m_onlyStart = false;
  m_fromIndex = fromIndex;
  if (m_filter) {
    CFilter::PeriodBounds b = m_filter->TimeBounds();
    if (b.beginMin || b.beginMax || b.endMin || b.endMax) m_bounds = std::move(b);
    m_onlyStart = m_filter->OnlyBoundsTheStart();
  }
  m_modeChosen = false;
  m_candidates.reset();
  DropRows();
}

void CFolderCursor::DropRows() {
  m_rows.clear();
  m_next = 0;
  m_want = 1;
  m_bodies.Clear();
}

bool CFolderCursor::Refresh(CDatabaseFile& db) {
  if (m_fresh && m_generation == db.ReadGeneration()) return true;
  m_generation = db.ReadGeneration();
  m_fresh = false;
  DropRows();
  m_modeChosen = false;
  m_candidates.reset();
  if (!m_view.Open(db, m_folder)) return false;
  const std::string shape = OrderShape(m_view.Order());
  if (shape != m_shape) {
    // The gap's member keyed in the new order; one gone since puts the gap
    // back at the start.
    if (!m_shape.empty() && (m_gap == Gap::After || m_gap == Gap::Before)) {
      bool failed = false;
      const auto key = m_view.KeyOf(db, m_anchor.rec, &failed);
      if (failed) return false;
      if (key)
        m_anchor.key = *key;
      else
        m_gap = Gap::Start;
    }
    m_shape = shape;
  }
  m_fresh = true;
  return true;
}

bool CFolderCursor::ChooseMode(CDatabaseFile& db) {
  if (m_modeChosen) return true;
  m_mode = Mode::Walk;
  m_rangeLow.clear();
  m_rangeHigh.clear();
  m_bothBounds = false;
  if (m_bounds) {
    const CFilter::PeriodBounds& b = *m_bounds;
    const CFolderOrder& order = m_view.Order();
    if ((b.beginMin || b.beginMax) && order.LeadsWithTimeStart()) {
      // The order's own index holds the range. An empty start sorts apart
      // (its own marker), and fails every bound on the start.
      if (!order.keys[0].descending) {
        m_rangeLow = b.beginMin ? DateKeyBytes(*b.beginMin) : std::string("\x02");
        if (b.beginMax) m_rangeHigh = DateKeyBytes(*b.beginMax) + "\xFF";
      } else {
        if (b.beginMax) m_rangeLow = InvertedKey(DateKeyBytes(*b.beginMax));
        m_rangeHigh = b.beginMin ? InvertedKey(DateKeyBytes(*b.beginMin)) + "\xFF" : std::string("\xFE");
      }
      m_mode = Mode::Range;
      m_bothBounds = b.beginMin && b.beginMax;
    } else if (const bool byBegin = b.beginMin || b.beginMax; byBegin ? db.HomeIndexed() : db.Version() != 1) {
      // What the records' index holds: the ends (in schema 1 not of records
      // without one), and in schema 1 the starts. Other bounds are looked
      // for by walking the order.
      const std::string lo = (byBegin ? b.beginMin : b.endMin).value_or("");
      const std::string hi = (byBegin ? b.beginMax : b.endMax).value_or("~");
      const int64_t few = m_fromIndex ? kMostFromIndex : kFewCandidates;
      const auto n = db.CountTimeRange(m_folder, !byBegin, lo, hi, few);
      if (!n) return false;
      if (*n <= few) m_mode = Mode::Candidates;
    }
  }
  m_modeChosen = true;
  return true;
}

bool CFolderCursor::BuildCandidates(CDatabaseFile& db) {
  if (m_candidates) return true;
  const CFilter::PeriodBounds& b = *m_bounds;
  const bool byBegin = b.beginMin || b.beginMax;
  const std::string lo = (byBegin ? b.beginMin : b.endMin).value_or("");
  const std::string hi = (byBegin ? b.beginMax : b.endMax).value_or("~");
  const CFolderOrder& order = m_view.Order();
  std::vector<CEntryKey> list;
  const bool ok = db.ScanTimeRange(m_folder, !byBegin, lo, hi, order.NeedsBodies(),
                                   [&](int32_t rec, int64_t seq, int64_t sub, std::optional<std::string_view> begin,
                                       std::string_view body) {
                                     list.push_back({OrderKey(order, {rec, seq, sub, begin, body}), rec});
                                   },
                                   !order.insertion);
  if (!ok) return false;
  std::sort(list.begin(), list.end(), CursorEntryLess);
  m_candidates = std::move(list);
  return true;
}

bool CFolderCursor::LeftOfGap(const CEntryKey& e) const {
  switch (m_gap) {
    case Gap::Start: return false;
    case Gap::End: return true;
    case Gap::After: return !CursorEntryLess(m_anchor, e);  // e <= anchor
    case Gap::Before: return CursorEntryLess(e, m_anchor);  // e < anchor
  }
  return false;
}

bool CFolderCursor::From(bool ascending, CEntryKey* anchor, bool* inclusive) const {
  if (ascending) {
    if (m_gap == Gap::End) return false;
    const CEntryKey low{m_rangeLow, kLowestRec};
    if (m_gap == Gap::Start || CursorEntryLess(m_anchor, low)) {
      *anchor = low;
      *inclusive = true;
    } else {
      *anchor = m_anchor;
      *inclusive = m_gap == Gap::Before;
    }
    return true;
  }
  if (m_gap == Gap::Start) return false;
  const CEntryKey high{m_rangeHigh.empty() ? kPastAllKeys : m_rangeHigh, kLowestRec};
  if (m_gap == Gap::End || !CursorEntryLess(m_anchor, high)) {
    *anchor = high;
    *inclusive = false;
  } else {
    *anchor = m_anchor;
    *inclusive = m_gap == Gap::After;
  }
  return true;
}

bool CFolderCursor::Accepts(const CRow& row) const {
  // A range of the start order read for a filter that asks nothing more
  // holds only what the filter takes.
  if (!m_filter || (m_mode == Mode::Range && m_onlyStart)) return true;
  return !row.refused && FilterAccepts(*m_filter, row.body, row.entry.rec);
}

bool CFolderCursor::FetchRows(CDatabaseFile& db, bool ascending) {
  CEntryKey anchor;
  bool inclusive = false;
  m_rows.clear();
  m_next = 0;
  m_bodies.Clear();
  if (!From(ascending, &anchor, &inclusive)) return true;
  m_rows.reserve(m_want);
  const std::string_view bound = ascending ? std::string_view(m_rangeHigh) : std::string_view(m_rangeLow);
  return m_view.Rows(db, ascending, inclusive, anchor, bound, m_want,
                     [&](std::string_view key, int32_t rec, std::string_view body) {
                       CRow row;
                       row.entry = {std::string(key), rec};
                       // A record that cannot hold the filter's words is not copied.
                       if (m_filter && !m_filter->MayMatchBytes(body))
                         row.refused = true;
                       else
                         row.body = m_bodies.Add(body);
                       m_rows.push_back(std::move(row));
                       // Long records (memos, documents) are read fewer at a time.
                       return m_bodies.Held() < kMostBytesAtOnce;
                     });
}

bool CFolderCursor::FetchCandidates(CDatabaseFile& db, bool ascending) {
  m_rows.clear();
  m_next = 0;
  m_bodies.Clear();
  if (!BuildCandidates(db)) return false;
  const std::vector<CEntryKey>& list = *m_candidates;
  size_t at = static_cast<size_t>(std::partition_point(list.begin(), list.end(),
                                                       [&](const CEntryKey& e) { return LeftOfGap(e); }) -
                                  list.begin());
  // Candidates whose record is gone since are passed over; a read brings at
  // least one row unless the list ends.
  while (m_rows.empty()) {
    std::vector<const CEntryKey*> picked;
    while (picked.size() < m_want && (ascending ? at < list.size() : at > 0)) {
      picked.push_back(ascending ? &list[at++] : &list[--at]);
    }
    if (picked.empty()) return true;
    std::vector<int32_t> ids;
    for (const CEntryKey* e : picked) ids.push_back(e->rec);
    std::vector<std::pair<int32_t, std::string_view>> bodies;
    if (!db.Bodies(ids, [&](int32_t rec, std::string_view body) { bodies.emplace_back(rec, m_bodies.Add(body)); }))
      return false;
    for (const CEntryKey* e : picked) {
      const auto found = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.first == e->rec; });
      if (found == bodies.end()) continue;
      CRow row;
      row.entry = *e;
      row.body = found->second;
      m_rows.push_back(std::move(row));
    }
  }
  return true;
}

bool CFolderCursor::RowsStand(const CDatabaseFile& db, bool ascending) const {
  // A write of this process, or another program's commit once asked about,
  // drops the rows (Refresh); what is left to ask is whether they come from
  // this snapshot, or from no snapshot and not too long ago.
  if (m_rowsAscending != ascending) return false;
  if (m_rowsCall == m_call) return true;
  const std::optional<uint64_t> snapshot = db.Snapshot();
  if (m_rowsSnapshot != 0) return snapshot == m_rowsSnapshot;
  return !snapshot && CoarseMilliseconds() - m_rowsRead < kRowsStand.count();
}

bool CFolderCursor::RowAtHand(const CDatabaseFile& db, bool ascending) const {
  return m_fresh && m_generation == db.ReadGeneration() && m_next < m_rows.size() && RowsStand(db, ascending);
}

bool CFolderCursor::Next(CDatabaseFile& db, bool ascending, const CRow** row) {
  *row = nullptr;
  const bool rowsStand = RowsStand(db, ascending);
  if (rowsStand && m_next < m_rows.size()) {
    *row = &m_rows[m_next++];
    return true;
  }
  // Going on where the last read ended reads more at once.
  const bool goingOn = rowsStand && !m_rows.empty() && m_next == m_rows.size();
  // Candidates are read by their ids, so many at a time.
  const size_t most = m_mode == Mode::Candidates ? CDatabaseFile::kBodiesAtOnce : kMostRowsAtOnce;
  // A range bounded on both sides (a day, a month) is read whole as a rule.
  const size_t first = m_mode == Mode::Range && m_bothBounds ? CDatabaseFile::kBodiesAtOnce : 1;
  m_want = goingOn ? std::min(m_want * 4, most) : first;
  if (!ReadAhead(db, ascending)) return false;
  if (!m_rows.empty()) *row = &m_rows[m_next++];
  return true;
}

bool CFolderCursor::ReadAhead(CDatabaseFile& db, bool ascending) {
  const std::optional<uint64_t> snapshot = db.Snapshot();
  const bool read = m_mode == Mode::Candidates ? FetchCandidates(db, ascending) : FetchRows(db, ascending);
  m_rowsAscending = ascending;
  m_rowsSnapshot = snapshot.value_or(0);
  m_rowsCall = m_call;
  if (!snapshot) m_rowsRead = CoarseMilliseconds();
  if (!read) DropRows();
  return read;
}

int32_t CFolderCursor::Step(CDatabaseFile& db, int32_t step, const CReadBudget* budget, int32_t* id,
                            std::string_view* out) {
  *id = 0;
  if (step != 1 && step != -1) return ENGERR_BADARG;
  ++m_call;
  db.Sql().NoteSuccess();
  const bool ascending = step == 1;
  if (ascending != m_walkAscending) {
    // A turn: a walk back gives again what the walk forth gave.
    m_walkAscending = ascending;
    m_handed.Clear();
  }
  // The clock is read only for a budget of time.
  const bool timed = budget && budget->milliseconds > 0;
  const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  int64_t looked = 0;
  // A step served from the rows at hand reads nothing. One that reads asks
  // first what other programs committed (the group's start: a commit moves
  // the generation, and the view, candidates and rows are made again), and
  // reads the rest of the step in that one read transaction.
  std::optional<CDatabaseFile::CReadGroup> group;
  for (;;) {
    if (!group && !RowAtHand(db, ascending)) group.emplace(db);
    if (!Refresh(db) || !ChooseMode(db)) return FailureOf(db);
    const CRow* row = nullptr;
    if (!Next(db, ascending, &row)) return FailureOf(db);  // the gap stays before what failed
    if (!row) {
      m_gap = ascending ? Gap::End : Gap::Start;
      return ENG_OK;
    }
    m_gap = ascending ? Gap::After : Gap::Before;
    m_anchor = row->entry;
    g_looked.fetch_add(1, std::memory_order_relaxed);
    // A record handed out already has been moved ahead of the walk since.
    if (!m_handed.Contains(row->entry.rec) && Accepts(*row)) {
      m_handed.Add(row->entry.rec);
      *out = row->body;
      *id = row->entry.rec;
      return ENG_OK;
    }
    ++looked;
    if (!budget) continue;
    if (budget->records > 0 && looked >= budget->records) return ENG_NOTYET;
    if (timed && looked % 64 == 0 &&
        std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(budget->milliseconds))
      return ENG_NOTYET;
  }
}

uint64_t CFolderCursor::LookedCount() { return g_looked.load(std::memory_order_relaxed); }

int32_t CFolderCursor::Seek(CDatabaseFile& db, int32_t position, int32_t origin, int32_t* reached) {
  if (origin < 0 || origin > 2) return ENGERR_BADARG;
  ++m_call;
  // The position and the record after it (before it, from the end) in one
  // read: the read after a seek mostly wants just that one.
  CDatabaseFile::CReadGroup group(db);
  db.Sql().NoteSuccess();
  if (!Refresh(db)) return FailureOf(db);
  const std::optional<int64_t> count = m_view.Count(db);
  if (!count) return FailureOf(db);
  int64_t p = position;
  if (origin == 1) {
    std::optional<int64_t> here = 0;
    if (m_gap == Gap::End) here = *count;
    if (m_gap == Gap::After || m_gap == Gap::Before) here = m_view.Rank(db, m_anchor, m_gap == Gap::After);
    if (!here) return FailureOf(db);
    p += *here;
  } else if (origin == 2) {
    p = *count - position;
  }
  p = std::clamp<int64_t>(p, 0, *count);
  DropRows();
  m_handed.Clear();
  if (p == 0) {
    m_gap = Gap::Start;
  } else {
    CEntryKey at;
    bool found = false;
    if (!m_view.At(db, p - 1, &at, &found)) return FailureOf(db);
    if (found) {
      m_gap = Gap::After;
      m_anchor = std::move(at);
    } else {
      m_gap = Gap::End;  // the count and the order disagree: past the end
    }
  }
  if (reached) *reached = static_cast<int32_t>(p);
  // A read that fails fails the seek, as a read after it would have failed.
  m_want = 1;
  if (!ChooseMode(db) || !ReadAhead(db, origin != 2)) return FailureOf(db);
  return ENG_OK;
}

std::optional<int64_t> CFolderCursor::Count(CDatabaseFile& db, int32_t folder) {
  CFolderView view;
  if (!view.Open(db, folder)) return std::nullopt;
  return view.Count(db);
}

bool CFolderCursor::OrderedIds(CDatabaseFile& db, int32_t folder, std::vector<int32_t>* ids) {
  CFolderView view;
  return view.Open(db, folder) && view.Ids(db, ids);
}
