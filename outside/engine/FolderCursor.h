#pragma once
// The read position of one open folder: a gap in the folder's current order.
//
// The gap is kept as the record on its left (with its sort keys) rather than
// as a number, so that it survives records joining or leaving the folder, a
// new filter and a new sort: ReadTip +1 gives the first record right of the
// gap and moves the gap past it; -1 the first record left of it and moves the
// gap before it. The order is rebuilt whenever the database changed since it
// was last built (its generation moved).
//
// The full order of a folder is kept in the instance's order cache
// (COrderCache, one per database) across opens, seeks and sorts that change
// nothing: opening a folder and seeking to any position then costs a binary
// search, not a scan and sort of the whole folder. A record this instance
// writes (PutTip) takes its place in the kept orders at once, and its own
// batch's commit keeps them, when no other connection wrote in between; any
// other write drops them (of this process: the generation moves; of another
// program: the connection's data version moves, looked at when a folder is
// opened), and the next positioning builds the folder's order once again.
//
// A walk that reads records by id (the full order keeps no bodies) reads
// them ahead, up to kBodiesAtOnce in one statement (one after a seek, more
// as the walk goes on), while a read scope holds the
// snapshot (DatabaseFile.h): what was read ahead is used only within the
// same read transaction, so nothing older than the snapshot is ever handed
// out. Outside a scope each record is read as it is reached.
//
// With a filter whose TIME bounds are known, stepping looks only at the
// records in the index range of those bounds (sorted into the folder order),
// so a date-range read does not grow with the folder; each candidate is then
// confirmed by the filter itself.
#include "BodyArena.h"
#include "DatabaseFile.h"
#include "Filter.h"
#include "FolderOrder.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

class CFolderCursor {
 public:
  class COrderCache;
  // cache: where full orders are kept across opens (null: nowhere).
  explicit CFolderCursor(int32_t folder, std::shared_ptr<COrderCache> cache = nullptr)
      : m_folder(folder), m_cache(std::move(cache)) {}

  // Replaces the filter (null: none) and keeps the position.
  void SetFilter(std::shared_ptr<const CFilter> filter);
  // step +1 or -1; *body sees the record's encoded form until the next call.
  // *id 0 at either end.
  int32_t Step(CDatabaseFile& db, int32_t step, int32_t* id, std::string_view* body);
  // origin 0 from the first record, 1 from the position, 2 from the end;
  // the gap lands at a position clamped to [0, count]; *reached gets it.
  int32_t Seek(CDatabaseFile& db, int32_t position, int32_t origin, int32_t* reached);

  // The folder's ids in its current order (GetTipList).
  static bool OrderedIds(CDatabaseFile& db, int32_t folder, std::vector<int32_t>* ids);

 private:
  enum class Gap { Start, After, Before, End };
  struct CElement {
    COrderedTip tip;
    std::string_view body;  // candidate lists: a copy in m_candidateBodies; empty: read by id
  };
  using CList = std::vector<CElement>;

  bool Refresh(CDatabaseFile& db);
  bool BuildFull(CDatabaseFile& db);
  bool BuildCandidates(CDatabaseFile& db);
  bool LeftOfGap(const COrderedTip& tip) const;
  static void SortElements(const CFolderOrder& order, std::vector<CElement>* list);
  void Hint(const std::vector<CElement>& list, size_t index) {
    m_hintList = &list;
    m_hint = index;
  }
  static bool BuildList(CDatabaseFile& db, int32_t folder, const CFolderOrder& order, std::vector<CElement>* out);
  // The body of list[index] (one without a body of its own), reading ahead
  // in the direction of step; nullopt when the record is gone or the read failed.
  std::optional<std::string_view> FetchBody(CDatabaseFile& db, const std::vector<CElement>& list, size_t index,
                                            int32_t step);

  int32_t m_folder;
  std::shared_ptr<COrderCache> m_cache;
  std::shared_ptr<const CFilter> m_filter;
  std::optional<CFilter::PeriodBounds> m_bounds;  // set when the filter bounds the TIME index
  uint64_t m_generation = 0;
  CFolderOrder m_order;
  std::shared_ptr<const CList> m_full;  // shared with the order cache
  std::optional<std::vector<CElement>> m_candidates;
  CBodyArena m_candidateBodies;
  Gap m_gap = Gap::Start;
  COrderedTip m_anchor;  // the record at the gap (After: left of it, Before: right of it)
  // Where the gap lies in a list not rebuilt since the last step (any
  // rebuild, new filter or seek clears it).
  const std::vector<CElement>* m_hintList = nullptr;
  size_t m_hint = 0;
  std::string m_fetched;  // the body a step read by id
  std::unordered_map<int32_t, std::string_view> m_ahead;  // bodies read ahead, in m_aheadBodies
  CBodyArena m_aheadBodies;
  uint64_t m_aheadSnapshot = 0;  // the read transaction they come from
  // Where the last read ahead ended (the walk going on from there reads more at once).
  const std::vector<CElement>* m_aheadList = nullptr;
  int32_t m_aheadStep = 0;
  size_t m_aheadNext = 0;
  size_t m_aheadWant = 1;
};

// The full orders of one database's folders, each valid for the database
// generation it was built at; at most kFolders of them, the least recently
// used one going first. Used by one engine instance (one thread at a time).
class CFolderCursor::COrderCache {
 public:
  static constexpr size_t kFolders = 8;
  // New records taken into one kept order, counted in records times the
  // order's size, before it is dropped rather than kept up to date: a long
  // batch into a big folder is cheaper to order once afterwards. (A changed
  // record moves only the records between its old and new place.)
  static constexpr uint64_t kMoveBudget = uint64_t{64} << 20;

  // One record written by this instance moved the database from generation
  // before to after: the orders kept at before take it in place (folders:
  // every folder that holds it; oldBody: its body before, none for a new
  // record) and stay valid at after. Orders of other folders stay valid as
  // they are; orders kept at another generation are left to be dropped.
  void RecordWritten(uint64_t before, uint64_t after, int32_t id, const std::vector<int32_t>& folders,
                     std::string_view body, std::optional<std::string_view> oldBody);
  // The database moved from generation before to after with nothing this
  // instance has not read (its own batch committed): the orders kept at
  // before stay valid at after.
  void Moved(uint64_t before, uint64_t after);
  // Drops every kept order (another program wrote to the database).
  void Clear() { m_entries.clear(); }
  // The number of records in the folder's kept order at generation, in
  // whatever order it is kept; nullopt when none is kept there.
  std::optional<size_t> KeptSize(int32_t folder, uint64_t generation) const {
    for (const CEntry& e : m_entries)
      if (e.folder == folder && e.generation == generation) return e.list->size();
    return std::nullopt;
  }

 private:
  friend class CFolderCursor;
  struct CEntry {
    int32_t folder = 0;
    uint64_t generation = 0;
    CFolderOrder order;
    std::shared_ptr<CList> list;
    uint64_t moved = 0;  // records inserted since it was built, times its size
  };
  std::shared_ptr<const CList> Find(int32_t folder, uint64_t generation, const CFolderOrder& order);
  void Keep(int32_t folder, uint64_t generation, const CFolderOrder& order, std::shared_ptr<CList> list);

  std::vector<CEntry> m_entries;  // most recently used last
};
