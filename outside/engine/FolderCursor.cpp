#include "FolderCursor.h"

#include "DateKey.h"
#include "EngineStatus.h"

#include <algorithm>

namespace {

CFolderOrder OrderOf(CDatabaseFile& db, int32_t folder) {
  if (auto cnd = db.SortCnd(folder))
    if (auto order = ParseSortCnd(*cnd); order && !order->insertion) return *order;
  return DefaultOrder(folder);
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

}  // namespace

void CFolderCursor::SortElements(const CFolderOrder& order, std::vector<CElement>* list) {
  const auto less = [&](const CElement& a, const CElement& b) { return OrderLess(order, a.tip, b.tip); };
  // Index scans often come in order already.
  if (!std::is_sorted(list->begin(), list->end(), less)) std::sort(list->begin(), list->end(), less);
}

void CFolderCursor::SetFilter(std::shared_ptr<const CFilter> filter) {
  m_filter = std::move(filter);
  m_candidates.reset();
  m_hintList = nullptr;
  m_bounds.reset();
  if (m_filter) {
    CFilter::PeriodBounds b = m_filter->TimeBounds();
    if (b.beginMin || b.beginMax || b.endMin || b.endMax) m_bounds = std::move(b);
  }
}

bool CFolderCursor::BuildList(CDatabaseFile& db, int32_t folder, const CFolderOrder& order,
                              std::vector<CElement>* out) {
  out->clear();
  const bool bodies = order.NeedsBodies();
  const bool ok = db.ScanFolder(folder, bodies, [&](int32_t rec, int64_t seq, int64_t sub,
                                                    std::optional<std::string_view> begin, std::string_view body) {
    CElement e;
    e.tip.id = rec;
    e.tip.seq = seq;
    e.tip.sub = sub;
    MakeKeys(order, body, begin, &e.tip);
    out->push_back(std::move(e));
  });
  SortElements(order, out);
  return ok;
}

bool CFolderCursor::Refresh(CDatabaseFile& db) {
  if (m_generation == db.ReadGeneration()) return true;
  CFolderOrder order = OrderOf(db, m_folder);
  const bool orderChanged = !(order == m_order);
  m_order = std::move(order);
  m_full.reset();
  m_candidates.reset();
  m_hintList = nullptr;
  m_generation = db.ReadGeneration();
  if (orderChanged && (m_gap == Gap::After || m_gap == Gap::Before)) {
    // Re-key the gap's record in the new order; a record gone since puts the
    // gap back at the start.
    if (!BuildFull(db)) return false;
    auto it = std::find_if(m_full->begin(), m_full->end(),
                           [&](const CElement& e) { return e.tip.id == m_anchor.id; });
    if (it == m_full->end())
      m_gap = Gap::Start;
    else
      m_anchor = it->tip;
  }
  return true;
}

bool CFolderCursor::BuildFull(CDatabaseFile& db) {
  if (m_full) return true;
  if (m_cache && (m_full = m_cache->Find(m_folder, m_generation, m_order))) return true;
  auto list = std::make_shared<CList>();
  const bool ok = BuildList(db, m_folder, m_order, list.get());
  m_full = list;
  if (ok && m_cache) m_cache->Keep(m_folder, m_generation, m_order, std::move(list));
  return ok;
}

std::shared_ptr<const CFolderCursor::CList> CFolderCursor::COrderCache::Find(int32_t folder, uint64_t generation,
                                                                             const CFolderOrder& order) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->folder != folder) continue;
    if (it->generation != generation || !(it->order == order)) {
      m_entries.erase(it);  // the database or the order changed since
      return nullptr;
    }
    std::rotate(it, it + 1, m_entries.end());
    return m_entries.back().list;
  }
  return nullptr;
}

void CFolderCursor::COrderCache::Keep(int32_t folder, uint64_t generation, const CFolderOrder& order,
                                      std::shared_ptr<CList> list) {
  std::erase_if(m_entries, [&](const CEntry& e) { return e.folder == folder || e.generation != generation; });
  if (m_entries.size() >= kFolders) m_entries.erase(m_entries.begin());
  m_entries.push_back({folder, generation, order, std::move(list), 0});
}

void CFolderCursor::COrderCache::RecordWritten(uint64_t before, uint64_t after, int32_t id,
                                               const std::vector<int32_t>& folders, std::string_view body,
                                               std::optional<std::string_view> oldBody) {
  const auto timeBegin = [](std::string_view b) -> std::optional<std::string> {
    if (const auto time = EncodedValue(b, "TIME")) return NormaliseDate14(SplitPeriod(*time).first, false);
    return std::nullopt;
  };
  std::erase_if(m_entries, [&](CEntry& e) {
    if (e.generation != before) return false;  // stale already: Find drops it
    e.generation = after;
    if (std::find(folders.begin(), folders.end(), e.folder) == folders.end()) return false;
    CList& list = *e.list;
    if (!oldBody) e.moved += list.size() + 1;  // an insert may move them all
    if (e.moved > kMoveBudget) return true;
    const auto less = [&](const CElement& a, const CElement& b) { return OrderLess(e.order, a.tip, b.tip); };
    if (oldBody && e.order.insertion) return false;  // a changed record keeps its place
    const auto begin = timeBegin(body);
    const std::optional<std::string_view> beginView =
        begin ? std::optional<std::string_view>(*begin) : std::nullopt;
    if (!oldBody) {
      CElement element;
      element.tip.id = id;
      element.tip.seq = id;  // a new record is stored in the folder or its source: (id, 0)
      MakeKeys(e.order, body, beginView, &element.tip);
      list.insert(std::upper_bound(list.begin(), list.end(), element, less), std::move(element));
      return false;
    }
    // Where the record stands now: found by its old keys, or by its id when
    // those do not find it (its keys are not what the body says).
    CElement old;
    old.tip.id = id;
    const auto oldBegin = timeBegin(*oldBody);
    MakeKeys(e.order, *oldBody, oldBegin ? std::optional<std::string_view>(*oldBegin) : std::nullopt, &old.tip);
    auto at = std::lower_bound(list.begin(), list.end(), old, less);
    if (at == list.end() || at->tip.id != id)
      at = std::find_if(list.begin(), list.end(), [id](const CElement& x) { return x.tip.id == id; });
    if (at == list.end()) return true;  // not where it should be: build it again
    // New keys in place, then the record rotates to where they put it: only
    // the records between its old and new place move.
    MakeKeys(e.order, body, beginView, &at->tip);
    if (at != list.begin() && less(*at, *(at - 1))) {
      std::rotate(std::upper_bound(list.begin(), at, *at, less), at, at + 1);
    } else if (at + 1 != list.end() && less(*(at + 1), *at)) {
      std::rotate(at, at + 1, std::lower_bound(at + 1, list.end(), *at, less));
    }
    return false;
  });
}

void CFolderCursor::COrderCache::Moved(uint64_t before, uint64_t after) {
  for (CEntry& e : m_entries)
    if (e.generation == before) e.generation = after;
}

bool CFolderCursor::BuildCandidates(CDatabaseFile& db) {
  if (m_candidates) return true;
  m_candidates.emplace();
  m_candidateBodies.Clear();
  const CFilter::PeriodBounds& b = *m_bounds;
  const bool byBegin = b.beginMin || b.beginMax;
  const std::string lo = (byBegin ? b.beginMin : b.endMin).value_or("");
  const std::string hi = (byBegin ? b.beginMax : b.endMax).value_or("~");
  const bool ok = db.ScanTimeRange(
      m_folder, !byBegin, lo, hi,
      [&](int32_t rec, int64_t seq, int64_t sub, std::optional<std::string_view> begin, std::string_view body) {
        CElement& e = m_candidates->emplace_back();
        e.tip.id = rec;
        e.tip.seq = seq;
        e.tip.sub = sub;
        e.body = m_candidateBodies.Add(body);
        MakeKeys(m_order, body, begin, &e.tip);
      });
  SortElements(m_order, &*m_candidates);
  return ok;
}

bool CFolderCursor::LeftOfGap(const COrderedTip& tip) const {
  switch (m_gap) {
    case Gap::Start:
      return false;
    case Gap::End:
      return true;
    case Gap::After:  // tip <= anchor
      return !OrderLess(m_order, m_anchor, tip);
    case Gap::Before:  // tip < anchor
      return OrderLess(m_order, tip, m_anchor);
  }
  return false;
}

int32_t CFolderCursor::Step(CDatabaseFile& db, int32_t step, int32_t* id, std::string_view* out) {
  *id = 0;
  if (step != 1 && step != -1) return ENGERR_BADARG;
  if (!Refresh(db)) return ENGERR_IO;
  const bool narrow = m_bounds.has_value();
  if (!(narrow ? BuildCandidates(db) : BuildFull(db))) return ENGERR_IO;
  const std::vector<CElement>& list = narrow ? *m_candidates : *m_full;
  // The gap's index in this list, known from the last step while the list stayed.
  const auto split = m_hintList == &list ? list.begin() + static_cast<std::ptrdiff_t>(m_hint)
                                         : std::partition_point(list.begin(), list.end(), [&](const CElement& e) {
                                             return LeftOfGap(e.tip);
                                           });
  m_hintList = nullptr;
  auto take = [&](const CElement& e) -> bool {
    std::string_view body;
    if (!e.body.empty()) {
      body = e.body;
    } else {
      const auto fetched = FetchBody(db, list, static_cast<size_t>(&e - list.data()), step);
      if (!fetched) return false;  // deleted since the order was built
      body = *fetched;
    }
    if (m_filter && !FilterAccepts(*m_filter, body, e.tip.id)) return false;
    *out = body;
    *id = e.tip.id;
    return true;
  };
  if (step == 1) {
    for (auto it = split; it != list.end(); ++it) {
      if (take(*it)) {
        m_gap = Gap::After;
        m_anchor = it->tip;
        Hint(list, static_cast<size_t>(it - list.begin()) + 1);
        return ENG_OK;
      }
    }
    m_gap = Gap::End;
    Hint(list, list.size());
  } else {
    for (auto it = split; it != list.begin();) {
      --it;
      if (take(*it)) {
        m_gap = Gap::Before;
        m_anchor = it->tip;
        Hint(list, static_cast<size_t>(it - list.begin()));
        return ENG_OK;
      }
    }
    m_gap = Gap::Start;
    Hint(list, 0);
  }
  return ENG_OK;
}

std::optional<std::string_view> CFolderCursor::FetchBody(CDatabaseFile& db, const std::vector<CElement>& list,
                                                        size_t index, int32_t step) {
  const int32_t id = list[index].tip.id;
  auto byId = [&]() -> std::optional<std::string_view> {
    auto fetched = db.Body(id);
    if (!fetched) return std::nullopt;
    m_fetched = std::move(*fetched);
    return std::string_view(m_fetched);
  };
  const std::optional<uint64_t> snapshot = db.Snapshot();
  if (!snapshot) return byId();
  if (*snapshot == m_aheadSnapshot)
    if (const auto it = m_ahead.find(id); it != m_ahead.end()) return it->second;
  // The next records of the walk that have no body of their own, this one
  // first: one at first (a seek reads one record to compare), growing as
  // the walk goes on where the last read ahead ended.
  const bool goingOn = &list == m_aheadList && step == m_aheadStep && index == m_aheadNext;
  m_aheadWant = goingOn ? std::min(m_aheadWant * 4, CDatabaseFile::kBodiesAtOnce) : 1;
  std::vector<int32_t> ids;
  size_t i = index;
  for (;;) {
    if (list[i].body.empty()) ids.push_back(list[i].tip.id);
    const bool last = step > 0 ? i + 1 >= list.size() : i == 0;
    i = step > 0 ? i + 1 : i - 1;
    if (last || ids.size() == m_aheadWant) break;
  }
  m_aheadList = &list;
  m_aheadStep = step;
  m_aheadNext = i;
  if (ids.size() == 1) return byId();  // the plain statement by id serves one record best
  m_ahead.clear();
  m_aheadBodies.Clear();
  m_aheadSnapshot = *snapshot;
  const bool ok =
      db.Bodies(ids, [&](int32_t rec, std::string_view body) { m_ahead.emplace(rec, m_aheadBodies.Add(body)); });
  if (!ok) {
    m_ahead.clear();
    m_aheadSnapshot = 0;
    return std::nullopt;
  }
  const auto it = m_ahead.find(id);
  if (it == m_ahead.end()) return std::nullopt;
  return it->second;
}

int32_t CFolderCursor::Seek(CDatabaseFile& db, int32_t position, int32_t origin, int32_t* reached) {
  if (origin < 0 || origin > 2) return ENGERR_BADARG;
  if (!Refresh(db) || !BuildFull(db)) return ENGERR_IO;
  const std::vector<CElement>& list = *m_full;
  const auto count = static_cast<int64_t>(list.size());
  int64_t p = position;
  if (origin == 1)
    p += std::partition_point(list.begin(), list.end(), [&](const CElement& e) { return LeftOfGap(e.tip); }) -
         list.begin();
  else if (origin == 2)
    p = count - position;
  p = std::clamp<int64_t>(p, 0, count);
  m_hintList = nullptr;
  if (p == 0) {
    m_gap = Gap::Start;
  } else {
    m_gap = Gap::After;
    m_anchor = list[static_cast<size_t>(p - 1)].tip;
  }
  if (reached) *reached = static_cast<int32_t>(p);
  return ENG_OK;
}

bool CFolderCursor::OrderedIds(CDatabaseFile& db, int32_t folder, std::vector<int32_t>* ids) {
  std::vector<CElement> list;
  const bool ok = BuildList(db, folder, OrderOf(db, folder), &list);
  ids->clear();
  for (const CElement& e : list) ids->push_back(e.tip.id);
  return ok;
}
