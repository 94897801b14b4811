#pragma once
// The period schedules (kind 0x202, folder 0x3004) that overlap a range.
//
// Two ways of loading:
// - around a date (DataInit with one date): the fifteen-month window, kept
//   by start then end (SetData) and moved by SearchCondition, which reads
//   at once only the months that come in, as a move between events reads
//   them (below). Insert, UpDate and Delete keep such a list current.
// - the window of a range of months read between events (BeginLoad, then
//   LoadOn at each turn): one walk of the records ending on or after its
//   first day, so that a window opening on a folder of a hundred thousand
//   answers input meanwhile. The list is then what DataInit and
//   SearchCondition to the same months make. The walk goes through the
//   cache's own database object (whose connection the window's other reads
//   keep warm); a read of this cache meanwhile (a change list, a move, a
//   new window) starts it again or replaces it.
// - a window held whole moved between events (BeginMove, then LoadOn):
//   only the months it does not hold are read, and the entries of the
//   months both windows share are kept without a look at their records (a
//   crowded month stays where it is). The walk takes the records ending on
//   or after the new start until it meets the held months, then turns to
//   those starting on or after the held months' last day. A change list
//   that comes meanwhile is put into the months held, and the months that
//   come in are read again from there.
// - for a range (DataInit with two dates): a one-shot list in the order
//   read, with times and first lines kept (for printing, and the one-day
//   view's period strip); or the same list read between events
//   (BeginRangeLoad, then LoadOn at each turn), which a window shows as it
//   grows: its entries keep their places as more come.
// GetData walks the entries overlapping the view range.
//
// CPIMPeriodScheduleExData adds to one day's period schedules the holidays
// and anniversaries of folder 0x3008 that fall on it (HolidayDay.h): an
// anniversary (0x204) by its date in any year or its weekday rule, a
// holiday record (0x203) by its fixed date. Each entry keeps its record's
// kind. Read at once (ExDataInit) or between events (ExBeginLoad, then
// ExLoadOn): the holidays and anniversaries come after the last period
// schedule in either way.
#include "ChangeList.h"
#include "LookedEntry.h"
#include "OrderedMerge.h"
#include "ScheduleEntry.h"

#include <memory>
#include <unordered_set>
#include <cstddef>
#include <vector>

class CULDAObj;
class CSelectTips;

class CPIMPeriodScheduleData {
 public:
  using PeriodScheduleData = CScheduleEntry;

  CPIMPeriodScheduleData();
  virtual ~CPIMPeriodScheduleData();
  CPIMPeriodScheduleData(const CPIMPeriodScheduleData&) = delete;
  CPIMPeriodScheduleData& operator=(const CPIMPeriodScheduleData&) = delete;

  int Create(CULDAObj* obj);
  // The fifteen months around date; 1 done, 0 failed.
  int DataInit(int32_t db, CPIMTime date);
  // The entries overlapping from 00:00:00 to to 23:59:59, in the order read.
  int DataInit(int32_t db, CPIMTime from, CPIMTime to);
  // Begins reading the window of the months of from and to (view := from ..
  // to) between events; false when the load cannot begin (then nothing
  // changed: read it with ReadWindow).
  bool BeginLoad(int32_t db, CPIMTime from, CPIMTime to);
  // Begins moving the window to the months of from and to (view := from ..
  // to) between events, reading only the months it does not hold. A window
  // not held whole (never read, read in part, of another database, or with
  // no month in common) is read whole, as BeginLoad reads it. False when the
  // read cannot begin (then read it with ReadWindow).
  bool BeginMove(int32_t db, CPIMTime from, CPIMTime to);
  // Begins reading the entries overlapping from 00:00:00 to to 23:59:59 (as
  // DataInit with two dates reads them) between events; false when the load
  // cannot begin (then nothing was read: read them with DataInit).
  bool BeginRangeLoad(int32_t db, CPIMTime from, CPIMTime to);
  // Reads on for at most budgetMs: 1 while more is to come, 0 once the
  // window is in (a failed read ends it with what was read, as DataInit,
  // and ReadFailed tells).
  int LoadOn(int budgetMs);
  bool Loading() const { return m_load != nullptr; }
  // Drops the load where it is (the window list keeps what was read; a move
  // keeps the months it held, whole): the folder it holds open is closed
  // before the database object goes.
  void EndLoad();
  // The same window read at once; 0 when the folder cannot be read.
  int ReadWindow(int32_t db, CPIMTime from, CPIMTime to);
  // Whether the last read of a window (begun, read between events or at
  // once) could not read its folder to the end: what it shows is only a
  // part of the window, or nothing.
  bool ReadFailed() const { return m_readFailed; }
  // Whether a change list's record could not be read since the last ask (its
  // entry kept as held, the window read whole by the next move).
  bool TakeChangeReadFailure();
  // Moves the window to cover the months of from and to; view := from .. to.
  // The months that come in are read at once, as BeginMove reads them.
  void SearchCondition(CPIMTime from, CPIMTime to);
  // The index of the entry of record id, -1 when none.
  int SearchData(int32_t id) const;
  // The next entry overlapping the view range (borrowed); 0 when none.
  int GetData(PeriodScheduleData** out);
  int GetData(CPIMTime& start, int& startMode, CPIMTime& end, int& endMode, int& pending, std::string& memo,
              unsigned long& color, long& tipID, unsigned short& tipFlag, CDWordArray& linkTips, unsigned int& secret);
  int GetSize() const { return static_cast<int>(m_entries.size()); }
  PeriodScheduleData* operator[](int index) const { return m_entries[static_cast<size_t>(index)].get(); }
  void RemoveAllData();
  // Change lists of folder 0x3004. Insert and UpDate: -1 when out of
  // memory, else 0; Delete: 0. A record changed takes its new days: it may
  // leave the window, or come into it. A move under way (BeginMove) puts
  // the list into the months it holds and reads those that come in again.
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  long UpDate(const CTipIDList* list);
  // For tests: how many times an entry of the list has been looked at since
  // the list was made (a field read, the entry handed out, tested or moved),
  // by the list's reads, moves, change lists and searches and by its callers
  // alike: their cost, however they are written.
  size_t EntryLooks() const { return m_entryLooks; }

  CPIMTime GetWindowStart() const { return m_windowStart; }
  CPIMTime GetWindowEnd() const { return m_windowEnd; }

 protected:
  // Reads a change list's record into the buffer; false when it is gone or
  // cannot be read (then noted).
  bool ChangedRead(const CChkItem& item);
  // Inserts e before the first entry starting later, or starting together
  // and ending later.
  void SetData(std::unique_ptr<PeriodScheduleData> e);
  // Every look at an entry held counts in m_entryLooks, where every walk
  // over the entries has to pass (LookedEntry.h).
  using Entry = CLookedEntry<PeriodScheduleData>;
  Entry Held(std::unique_ptr<PeriodScheduleData> e) { return Entry(std::move(e), &m_entryLooks); }
  // Puts added (taken, left empty) among the entries, each where SetData would have put it, in one merge.
  void MergeIn(std::vector<std::unique_ptr<PeriodScheduleData>>& added);
  void ReadLinkData(const CSelectTips* links, CDWordArray& out);
  // The record in the buffer read for the window (start and end as whole
  // days, the memo's first line up to 256 bytes, no links).
  std::unique_ptr<PeriodScheduleData> ReadWindowEntry(CULDAObj& obj);
  std::unique_ptr<PeriodScheduleData> ReadWindowEntry() { return ReadWindowEntry(*m_obj); }
  // The record in the buffer taken into a range's list when it overlaps the
  // view; false once the walk in start order has passed the view's end.
  bool TakeRangeRecord();
  // The record in obj's buffer taken into the window when it falls in it (at
  // the end: SortWindow puts the window in order when the read is over);
  // false once the walk in start order has passed the window's end.
  bool TakeWindowRecord(CULDAObj& obj, int32_t id, std::unordered_set<int32_t>& held);
  // The record in obj's buffer taken into a move's months when it is not of
  // those held; false once the walk has passed what the move reads.
  bool TakeMoveRecord(CULDAObj& obj, int32_t id);
  // Keeps the entries of the months held (those both windows share) alone.
  void KeepMonths(CPIMTime heldStart, CPIMTime heldEnd);
  // Ends a move's load: what it read merged in, the window whole when the read went through.
  void EndMove(bool whole);
  void SortWindow();
  int ReadWholeWindow(int32_t db);
  void SetWindow(CPIMTime from, CPIMTime to);
  // A change list that comes while the window is read: the load begins again.
  bool RestartLoad();
  // Which records a move reads, and where its walk turns.
  class CMoveWalk;
  // A move under way set aside for a change list's length: the list goes into the months held, and the move
  // begins again from them after it.
  class CMoveAside;
  bool Overlaps(const PeriodScheduleData& e, const CPIMTime& a, const CPIMTime& b) const {
    return a <= e.end && e.start <= b;
  }
  void SetReadPosToView();

  size_t m_entryLooks = 0;
  std::vector<Entry> m_entries;
  int m_readPos = 0;
  CPIMTime m_viewStart, m_viewEnd;
  CPIMTime m_windowStart, m_windowEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
  struct CLoad;
  std::unique_ptr<CLoad> m_load;
  bool m_readFailed = false;
  bool m_changeReadFailed = false;  // until told
  // The entries are those of every record overlapping the window (as far as the change lists told): a
  // window read through, or moved from one that was.
  bool m_windowWhole = false;
  // A window being read: its entries put in order a start at a time.
  orderedmerge::CStartRuns m_windowRuns;
};

class CPIMPeriodScheduleExData : public CPIMPeriodScheduleData {
 public:
  ~CPIMPeriodScheduleExData() override;
  void CreateUlda(CULDAObj* obj) { m_obj = obj; }
  // day's period schedules followed by its holidays and anniversaries.
  int ExDataInit(int32_t db, CPIMTime day);
  // The same read between events; false when it cannot begin (read it with
  // ExDataInit then).
  bool ExBeginLoad(int32_t db, CPIMTime day);
  // Reads on for at most budgetMs: 1 while more is to come, 0 once the day's
  // period schedules are in and its holidays and anniversaries after them.
  int ExLoadOn(int budgetMs);

 private:
  int AddDayHolidays(int32_t db, CPIMTime day);
  bool m_holidaysDue = false;
  CPIMTime m_holidayDay;
};
