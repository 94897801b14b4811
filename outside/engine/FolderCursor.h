#pragma once
// The read position of one open folder: a gap in the folder's current order.
//
// The gap is kept as the member on its left or right (its order key and id,
// FolderOrder.h) rather than as a number, so that it survives members
// joining or leaving the folder, a new filter and a new sort: ReadTip +1
// gives the first member right of the gap and moves the gap past it; -1 the
// first member left of it and moves the gap before it. After a new sort
// condition the gap's member is keyed again in the new order (a member gone
// since puts the gap at the start).
//
// Members come from the folder's order as the file keeps it (FolderView.h):
// a step reads the next members from the order's index, with their records,
// one statement for a few of them; nothing builds the folder's whole order.
// What one statement read is used on by the following steps in the same
// direction, more at a time as the walk goes on (1, 4, 16, 64, up to
// kMostRowsAtOnce or kMostBytesAtOnce of records; a range bounded on both
// sides, a day or a month, from 64 on), since a statement costs the taking
// and dropping of the file's read lock whatever it reads. Inside a read scope (DatabaseFile.h) the rows
// stand while the snapshot holds. Outside one they stand while this process
// writes nothing to the database (its generation: any write drops them) and
// for kRowsStand at most after their statement ran, so that a record handed
// out is never older than this process's last write, nor older than
// kRowsStand against another program's. A step that has to read asks first
// whether another program committed (DatabaseFile.h, NoteOthers), so that
// what the cursor built (its view, its candidates) never outlives such a
// commit past that read; a seek always asks.
//
// A walk hands out no record twice (HandedIds.h): a record that a write
// moves from behind the walk's place to ahead of it is passed over when
// the walk meets it again.
//
// Filters. A step passes over the members the filter refuses. A record
// whose stored bytes hold none of the filter's required words (Filter.h) is
// refused without being looked into. Where the filter bounds the TIME
// start and the order leads with it, the walk keeps to that part of the
// index; where it bounds the start or end otherwise and few records fall
// inside (at most kFewCandidates, counted in the records' date indexes),
// just those are taken, keyed and sorted into the order, and read as the
// walk reaches them; otherwise the order is walked and the filter decides.
// A read that asks for it (fromIndex) takes the range from the records'
// date indexes up to kMostFromIndex records: a year's plans among a
// million, kept in the order they were written, are tens of thousands, and
// walking the folder for them looks at the million. It is asked for where
// the walk is read once, start to end, with little written meanwhile, since
// each write by this process reads the range again. Past that bound the
// order is walked after all: the range is taken, keyed and sorted in one
// piece, which for most of a million records held the caller's thread for
// over a second, where the walk goes in budgeted steps.
//
// Budgets. A step with a budget looks at no more than so many members, and
// goes on for no longer than so many milliseconds, before it answers
// ENG_NOTYET with the gap moved past what it looked at: the caller gives its
// event loop a turn and steps again from there.
#include "BodyArena.h"
#include "DatabaseFile.h"
#include "Filter.h"
#include "FolderView.h"
#include "HandedIds.h"
#include "ReadBudget.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFolderCursor {
 public:
  static constexpr int64_t kFewCandidates = 4096;
  static constexpr int64_t kMostFromIndex = 65536;  // a few tens of milliseconds to take
  static constexpr size_t kMostRowsAtOnce = 256;
  static constexpr size_t kMostBytesAtOnce = 512 * 1024;  // of the records read ahead
  static constexpr std::chrono::milliseconds kRowsStand{20};

  explicit CFolderCursor(int32_t folder) : m_folder(folder) {}

  // Replaces the filter (null: none) and keeps the position; fromIndex as
  // said above.
  void SetFilter(std::shared_ptr<const CFilter> filter, bool fromIndex = false);
  // step +1 or -1; *body sees the record's encoded form until the next call;
  // *id 0 at either end, and when the budget (null: none) ran out first
  // (ENG_NOTYET).
  int32_t Step(CDatabaseFile& db, int32_t step, const CReadBudget* budget, int32_t* id, std::string_view* body);
  // origin 0 from the first record, 1 from the position, 2 from the end;
  // the gap lands at a position clamped to [0, count]; *reached gets it.
  int32_t Seek(CDatabaseFile& db, int32_t position, int32_t origin, int32_t* reached);

  // The members the steps of every cursor of the process have looked at so
  // far, handed out or passed over (CULDAEngine::MembersLooked).
  static uint64_t LookedCount();

  // The number of members of a folder, and their ids in its current order
  // (GetFukuroSize, GetTipList).
  static std::optional<int64_t> Count(CDatabaseFile& db, int32_t folder);
  static bool OrderedIds(CDatabaseFile& db, int32_t folder, std::vector<int32_t>* ids);

 private:
  enum class Gap { Start, After, Before, End };
  enum class Mode { Walk, Range, Candidates };
  struct CRow {
    CEntryKey entry;
    std::string_view body;  // in m_bodies; empty when refused unread
    bool refused = false;   // holds none of the filter's words
  };

  bool Refresh(CDatabaseFile& db);
  // Whether the rows read ahead still stand for a step that way (above),
  // and whether the next one is at hand: the view is fresh and a row stands.
  bool RowsStand(const CDatabaseFile& db, bool ascending) const;
  bool RowAtHand(const CDatabaseFile& db, bool ascending) const;
  bool ChooseMode(CDatabaseFile& db);
  bool BuildCandidates(CDatabaseFile& db);
  // The next row in the walk's direction from the gap; false on a failed
  // read; *row null at the end (of the folder or the filter's range).
  bool Next(CDatabaseFile& db, bool ascending, const CRow** row);
  // Reads the next rows from the gap (m_want of them) and notes where and
  // when they were read; false on a failed read (no rows then).
  bool ReadAhead(CDatabaseFile& db, bool ascending);
  bool FetchRows(CDatabaseFile& db, bool ascending);
  bool FetchCandidates(CDatabaseFile& db, bool ascending);
  bool Accepts(const CRow& row) const;
  // Where a walk from the gap begins: its anchor and whether the anchor
  // itself belongs to it; false when nothing lies that way.
  bool From(bool ascending, CEntryKey* anchor, bool* inclusive) const;
  bool LeftOfGap(const CEntryKey& e) const;
  void DropRows();

  int32_t m_folder;
  std::shared_ptr<const CFilter> m_filter;
  std::optional<CFilter::PeriodBounds> m_bounds;  // set when the filter bounds the TIME index
  bool m_onlyStart = false;  // the filter is nothing but its bounds on the start
  bool m_fromIndex = false;  // a date range is read from the index up to kMostFromIndex
  uint64_t m_generation = 0;
  bool m_fresh = false;  // m_view read at m_generation
  CFolderView m_view;
  std::string m_shape;  // of the order the gap's key belongs to
  Mode m_mode = Mode::Walk;
  bool m_modeChosen = false;
  std::string m_rangeLow, m_rangeHigh;  // Range: keys in [low, high); empty: unbounded
  bool m_bothBounds = false;            // Range: the filter bounds the start on both sides
  std::optional<std::vector<CEntryKey>> m_candidates;  // Candidates: sorted
  Gap m_gap = Gap::Start;
  CEntryKey m_anchor;  // After: left of the gap; Before: right of it

  // Rows read ahead from the gap, in one direction; m_rows[m_next] is the
  // next. They stand while the gap is where the last of them left it and,
  // outside a read transaction, as said above.
  std::vector<CRow> m_rows;
  size_t m_next = 0;
  bool m_rowsAscending = true;
  uint64_t m_rowsSnapshot = 0;  // the read transaction they come from; 0: none
  uint64_t m_rowsCall = 0;  // the call that read them
  int64_t m_rowsRead = 0;  // when their statement ran (CoarseMilliseconds)
  uint64_t m_call = 0;
  size_t m_want = 1;  // rows the next read asks for
  CBodyArena m_bodies;
  // The walk: its direction and what it handed out.
  bool m_walkAscending = true;
  CHandedIds m_handed;
};
