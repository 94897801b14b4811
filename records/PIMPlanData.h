#pragma once
// The long-term plans (kind 0x101, folder 0x3000) of a fifteen-month window
// in ten display rows, each plan with its milestones (kind 0x102, folder
// 0x3002, joined by the plan folder PPLN). A row runs by start, then end.
// The window moves as the period list's does (PIMPeriodScheduleData.h),
// with one difference: the plan folder keeps its records in the order they
// were made, not by start, so a read never stops at the first plan that
// starts late, and SearchCondition reads every plan ending on or after the
// new start once, passing over those it holds.
//
// A window's plans can also be read between events (BeginLoad, then LoadOn
// at each turn until it answers 0), for a window whose months a folder of a
// million plans holds: the engine's filter passes every plan that ends
// before the months, and each turn hands it reads of a few hundred records
// looked at, so that the window answers input meanwhile. The load reads in a
// database object of its own (its place in the plan folder is its alone);
// until it ends the rows hold what they held (a SearchCondition meanwhile
// reads nothing), then what DataInit and SearchCondition to the same months
// give. Its plans come without their milestones: for a client that walks
// them between events (DeferMilestones) a walk gives them, else (or where
// no walk can begin) one read of the milestone folder at the load's end. A
// change list meanwhile begins the load again.
//
// A move of a window held whole (BeginMove, a year's jump) keeps the plans
// of the months both windows share as they are, milestones and all, and
// reads only the plans of the months that come in: those ending between
// the new start and the months held, then those ending after the months
// held, each stretch by a filter on the plans' ends. The plan folder is not
// kept by date, so the engine takes such a stretch from the records' index
// of ends only when it holds a few thousand plans at most; a larger one it
// finds by passing every plan of the folder, as a whole read does. The
// plans that came in get their milestones from a walk that gathers theirs
// alone (a client that walks them), or at once. A change list during a move
// reaches the months held, and the move reads the months that come in
// again from there.
//
// A read of the rows that fails (the plans of a load, a move or a read at
// once, or the milestones of plans held, at once or by a walk) leaves the
// rows with what was read, and the window not whole: the next move reads it
// whole, so that no plan is kept without its milestones. A plan that held
// milestones keeps them where reading them again fails. TakeReadFailure
// tells the window, once, that what it shows is only a part.
//
// GetData walks the plans of the chosen row that overlap the view range;
// after each, GetMilstonData walks that plan's milestones.
#include "ChangeList.h"
#include "LookedEntry.h"
#include "PIMTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CULDAObj;
class QObject;

class CPIMPlanData {
 public:
  struct T_mileData {
    CPIMTime date;
    std::string memo;
    uint32_t color = 0;
    int32_t tipID = 0;
  };
  struct T_planData {
    CPIMTime start;
    CPIMTime end;
    std::string memo;
    uint32_t color = 0;
    int dispPos = 0;
    int32_t tipID = 0;
    int32_t planFolder = 0;
    std::vector<std::unique_ptr<T_mileData>> milestones;
    int secret = 0;
  };
  static constexpr int kRows = 10;
  static constexpr int kNoRow = 10;

  // Within its life every plan read (DataInit, SearchCondition) takes its
  // milestones from one read of the milestone folder: a load that reads the
  // fifteen months and at once widens to the months a page keeps reads the
  // folder once, not twice. Held only across work that runs without a turn
  // of the event loop, so that no change can come in between; a scope made
  // inside another one leaves the outer one's read in use.
  class CBulkMilestones;

  CPIMPlanData();
  virtual ~CPIMPlanData();
  CPIMPlanData(const CPIMPlanData&) = delete;
  CPIMPlanData& operator=(const CPIMPlanData&) = delete;

  // Keeps both; 0 (keeping nothing) when obj is null.
  int Create(CULDAObj* obj, QObject* owner);
  int DataInit(int32_t db, CPIMTime date);
  // Moves the window to the months of from and to, sets the view range and
  // chooses row; a row of 10 or more changes nothing. While a load runs it
  // reads nothing: the view and row are set over the rows held.
  void SearchCondition(int row, CPIMTime from, CPIMTime to);
  // Begins reading the window of the months of from and to (view := from ..
  // to, no row chosen) between events; false when the load cannot begin
  // (then nothing changed).
  bool BeginLoad(int32_t db, CPIMTime from, CPIMTime to);
  // The same for a move of the window: the months both windows share are
  // kept unread when the window is held whole (else the window is read
  // whole, as BeginLoad reads it). False when it cannot begin; a move under
  // way was then set aside, its months held kept.
  bool BeginMove(int32_t db, CPIMTime from, CPIMTime to);
  // Whether the load under way is a move.
  bool Moving() const;
  // Reads on for at most budgetMs (one budgeted read of the engine at least):
  // 1 while more is to come, 0 once the window is in (a read that failed
  // ends it with what was read, as DataInit's does).
  int LoadOn(int budgetMs);
  bool Loading() const { return m_load != nullptr; }
  // Drops the load where it is; the rows keep what they held (a move: the
  // months it held, whole).
  void EndLoad();
  // The plan of planFolder in any row: chooses its row, sets the read
  // position to it and answers its index; -1 (nothing changed) when none.
  int SearchData(int32_t planFolder);
  // The index of the plan of record id in row, -1 when none.
  int SearchData(int row, int32_t id) const;
  // The next plan of the current row in the view range (borrowed).
  int GetData(T_planData** out);
  // The next milestone of the plan GetData handed out last (borrowed).
  int GetMilstonData(T_mileData** out);
  // For a walk of its own, which other reads may come between: the first plan of row at or after *at (an
  // index into Row(row)) that meets from .. to, *at moved past it; null at the row's end.
  const T_planData* PlanInView(int row, const CPIMTime& from, const CPIMTime& to, size_t* at) const;
  // Appends the milestones of planFolder in the milestone folder's order. 0, or the status of the read that
  // failed (KITERR_MEMORY when a milestone could not be held): the milestones appended are then only a part.
  int32_t MileSotneRead(int32_t planFolder, std::vector<std::unique_ptr<T_mileData>>& out);
  // For a caller that holds no plans (one plan's print): appends the
  // milestones of planFolder as the plan's own folder lists them
  // (PlanFolderRead.h), reading that folder alone. 0, or the status of the
  // read that failed (KITERR_MEMORY when a milestone could not be held): the
  // milestones appended are then only a part. *read (when given) gets how
  // many records of the plan folder were read.
  static int32_t ReadMilestonesOf(CULDAObj& obj, int32_t db, int32_t planFolder,
                                  std::vector<std::unique_ptr<T_mileData>>& out, size_t* read = nullptr);
  void SetData(int row, std::unique_ptr<T_planData> plan);
  void RemoveAllData();
  // For a milestone folder too big to read at once: from now on plans are read without their milestones,
  // and the folder is walked between events (ReadMilestonesOn) in a database object of the walk's own. When
  // the walk ends every plan held gets its milestones, as a load would have given them. A change list while
  // it walks starts it again. False (nothing changes) when the walk cannot begin.
  bool DeferMilestones(int32_t db);
  // Reads on in the walk until budgetMs have passed; 1 while it goes on, 0 once it has ended (the plans
  // then hold their milestones) or there is none.
  int ReadMilestonesOn(int budgetMs);
  bool MilestonesDue() const { return m_milesWalk != nullptr; }
  // Whether a read of the rows (plans or milestones) failed since this was last asked: the rows then hold only
  // a part of the window, and the window is not held whole until it is read again. True once for the
  // failures before the ask.
  bool TakeReadFailure();

  // Change lists of folders 0x3000 and 0x3002. Insert: -1 when a plan
  // cannot be allocated, 0 when a milestone cannot; otherwise all answer 0.
  // A plan changed takes its new days and row: it may leave the window, come
  // into it, or move within its row.
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  long UpDate(const CTipIDList* list);
  // For tests: how many times a plan held has been looked at since the rows were made (a field read, its
  // milestones reached, the plan handed out, tested or moved), by the reads, change lists and searches and
  // by the callers alike; and how many records of the milestone folder have been read: their cost, however
  // they are written.
  size_t EntryLooks() const { return m_entryLooks; }
  size_t MilestonesRead() const { return m_milestonesRead; }

  // Every look at a plan held counts in m_entryLooks, where every walk over the rows has to pass
  // (LookedEntry.h).
  using Entry = CLookedEntry<T_planData>;
  const std::vector<Entry>& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
  CPIMTime GetWindowStart() const { return m_windowStart; }
  CPIMTime GetWindowEnd() const { return m_windowEnd; }

 private:
  // The plan in the buffer without / with its milestones; dispPos as read.
  static void ReadPlanFields(CULDAObj& obj, T_planData& p);
  void ReadPlanFields(T_planData& p) { ReadPlanFields(*m_obj, p); }
  std::unique_ptr<T_planData> ReadPlan();
  void RewritePlan(T_planData& to, const T_planData& from);
  // The milestones of p from the folder: from the one read of a bulk scope when one is in use, else read
  // for p alone. False (the failure noted) when the read failed: p then holds only a part of them.
  bool FillMilestones(T_planData& p);
  // p's milestones read again; where that read fails p keeps those it held.
  void RefillMilestones(T_planData& p);
  class CChangeIndex;
  bool Overlaps(const T_planData& p, const CPIMTime& a, const CPIMTime& b) const {
    return a <= p.end && p.start <= b;
  }
  void SetReadPosToView();
  using Rows = std::array<std::vector<Entry>, kRows>;
  Entry Held(std::unique_ptr<T_planData> plan) { return Entry(std::move(plan), &m_entryLooks); }
  // Plans read for the rows and not held yet.
  using Gathered = std::array<std::vector<std::unique_ptr<T_planData>>, kRows>;
  using HeldSets = std::array<std::unordered_set<int32_t>, kRows>;
  // The months a read takes the plans of: those meeting start .. end, but (keeps) not those meeting the
  // months held, which a move holds already.
  struct CReadMonths {
    CPIMTime start, end;
    bool keeps = false;
    CPIMTime heldStart, heldEnd;
  };
  // The plan in obj's buffer (record id) taken into rows when it lies in the months read in a display row
  // whose set in held (when given) does not hold it yet (the set then does); without its milestones when bare.
  // The plan taken (in rows), or null.
  const T_planData* TakePlan(CULDAObj& obj, int32_t id, const CReadMonths& months, Gathered& rows, HeldSets* held,
                             bool bare);
  // Puts the plans of added (taken, left empty) into their rows, each where SetData would have put it, one
  // merge a row.
  void MergeIn(Gathered& added);
  // The ids each row holds.
  HeldSets HeldIds();
  // A whole load reads the milestone folder once, on the first plan that wants milestones, and hands
  // each plan its own; reading the folder once per plan made a window of many plans take minutes.
  using MileIndex = std::unordered_map<int32_t, std::vector<std::unique_ptr<T_mileData>>>;
  // 0, or the status of the read that failed (the index then holds only a part).
  int32_t ReadAllMilestones(MileIndex& into);
  // A read of plans for the rows failed: the window is not whole, and the window is to be told.
  void PlansReadFailed();
  // Reads a change list's record into the buffer; false when it is gone or cannot be read (then a read of the
  // rows that failed).
  bool ChangedRead(const CChkItem& item);
  // A read of milestones for plans held failed: some plan lacks some of its own until the plans are read
  // again, so the window is not whole either, and it is to be told.
  void MilestonesReadFailed();
  // Every plan held with all its milestones, of every plan record meeting the window.
  bool WindowWhole() const { return m_windowWhole && !m_milesPartial; }

  size_t m_entryLooks = 0;
  Rows m_rows;
  size_t m_milestonesRead = 0;
  int m_readPos = 0;
  int m_curPlan = 0;
  int m_milePos = 0;
  int m_curRow = kNoRow;
  CPIMTime m_viewStart, m_viewEnd;
  CPIMTime m_windowStart, m_windowEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
  QObject* m_owner = nullptr;
  struct CMilestoneWalk;
  // only: the plan folders whose milestones the walk gathers and gives (a move's plans), every plan's when
  // null.
  bool BeginMilestoneWalk(std::unique_ptr<std::unordered_set<int32_t>> only = nullptr);
  void RestartMilestoneWalk();
  // Whether a walk under way gives every plan its milestones: a plan read meanwhile is left without them.
  bool WalkGivesAll() const;
  // The plans of added (a move's) get their milestones: from the walk, which gathers theirs too, or at once.
  // folders: those of the plans of added.
  void MilestonesForMoved(const Gathered& added, bool atOnce, std::unique_ptr<std::unordered_set<int32_t>> folders);
  std::unique_ptr<CMilestoneWalk> m_milesWalk;
  bool m_milesBetweenEvents = false;  // the client walks the milestones (DeferMilestones)
  struct CLoad;
  std::unique_ptr<CLoad> m_load;
  // A change list that comes while the window is read: the load begins again.
  void RestartLoad();
  // The window, view and read position of a load that ended.
  void TakeWindowOf(const CLoad& load);
  // The plans a load read, put in order a slice at a time once read (LoadOn's turns); 1 while more is to come.
  int MergeOn(int budgetMs);
  // The plans of a load that ended are the rows now; their milestones come.
  void EndedLoad(CLoad& load);
  // The plans a move read join those held; their milestones come.
  void EndedMove(CLoad& load);
  // A widening read at once of every plan ending in the new months or later, passing those held (where no
  // move can begin); false when the folder could not be opened or memory ran out.
  bool ReadWideningAtOnce(const CPIMTime& newStart, const CPIMTime& newEnd);
  // Keeps the plans meeting the months held (those both windows share) alone.
  void KeepMonths(const CPIMTime& heldStart, const CPIMTime& heldEnd);
  // A move under way set aside for a change list's length: the list goes into the months held, and the move
  // begins again from them after it.
  class CMoveAside;
  // The plans are those of every plan record meeting the window (as far as the change lists told): a window
  // read through, or moved from one that was.
  bool m_windowWhole = false;
  // A plan held may lack some of its milestones (their read failed): until the plans are read again (or a
  // walk gives every plan its own), the window is not whole.
  bool m_milesPartial = false;
  // A read of the rows failed, and the window has not been told (TakeReadFailure).
  bool m_readFailed = false;
  // Plans let go of between events (on the owner's turns), a slice at a time; at once without an owner.
  void Bury(std::vector<Entry> plans);
  void FreeBuried();
  std::vector<std::vector<Entry>> m_graves;
  // A walk that ended or was set aside: its milestones go as the plans buried do.
  void RetireWalk();
  std::vector<MileIndex> m_deadMiles;
  std::vector<std::unordered_set<int32_t>> m_deadFolders;
  uint64_t m_rowsChange = 0;  // moved when plans join or leave the rows between a hand-out's turns
  MileIndex* m_bulkMiles = nullptr;
  bool m_bulkMilesRead = false;
  int32_t m_bulkMilesStatus = 0;  // that of m_bulkMiles' read
  int32_t m_bulkMilesDb = 0;  // the database m_bulkMiles was read from
};

class CPIMPlanData::CBulkMilestones {
 public:
  explicit CBulkMilestones(CPIMPlanData& data) : m_data(data), m_outer(data.m_bulkMiles == nullptr) {
    if (!m_outer) return;
    m_data.m_bulkMiles = &m_index;
    m_data.m_bulkMilesRead = false;
  }
  ~CBulkMilestones() {
    if (m_outer) m_data.m_bulkMiles = nullptr;
  }
  CBulkMilestones(const CBulkMilestones&) = delete;
  CBulkMilestones& operator=(const CBulkMilestones&) = delete;

 private:
  CPIMPlanData& m_data;
  const bool m_outer;
  MileIndex m_index;
};

