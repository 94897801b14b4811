#pragma once
// The period schedules (kind 0x202, folder 0x3004) that overlap a range.
//
// Two ways of loading:
// - around a date (DataInit with one date): the fifteen-month window, kept
//   by start then end (SetData) and moved by SearchCondition, which reads
//   only the months that come in: records ending on or after the new start,
//   and once it meets the records of the old window it jumps to those
//   starting on or after the old window's end date. Insert, UpDate and
//   Delete keep such a list current.
// - for a range (DataInit with two dates): a one-shot list in the order
//   read, with times and whole texts kept, for printing.
// GetData walks the entries overlapping the view range.
//
// CPIMPeriodScheduleExData adds to one day's period schedules the holidays
// and anniversaries of folder 0x3008 that fall on it (HolidayDay.h): an
// anniversary (0x204) by its date in any year or its weekday rule, a
// holiday record (0x203) by its fixed date. Each entry keeps its record's
// kind.
#include "ChangeList.h"
#include "ScheduleEntry.h"

#include <memory>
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
  // Moves the window to cover the months of from and to; view := from .. to.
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
  // Change lists of folder 0x3004. Insert: -1 when out of memory, else 0;
  // Delete and UpDate: 0.
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  long UpDate(const CTipIDList* list);

  CPIMTime GetWindowStart() const { return m_windowStart; }
  CPIMTime GetWindowEnd() const { return m_windowEnd; }

 protected:
  // Inserts e before the first entry starting later, or starting together
  // and ending later.
  void SetData(std::unique_ptr<PeriodScheduleData> e);
  void ReadLinkData(const CSelectTips* links, CDWordArray& out);
  // The record in the buffer read for the window (start and end as whole
  // days, the memo's first line up to 256 bytes, no links).
  std::unique_ptr<PeriodScheduleData> ReadWindowEntry();
  bool Overlaps(const PeriodScheduleData& e, const CPIMTime& a, const CPIMTime& b) const {
    return a <= e.end && e.start <= b;
  }
  void SetReadPosToView();

  std::vector<std::unique_ptr<PeriodScheduleData>> m_entries;
  int m_readPos = 0;
  CPIMTime m_viewStart, m_viewEnd;
  CPIMTime m_windowStart, m_windowEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
};

class CPIMPeriodScheduleExData : public CPIMPeriodScheduleData {
 public:
  ~CPIMPeriodScheduleExData() override;
  void CreateUlda(CULDAObj* obj) { m_obj = obj; }
  // day's period schedules followed by its holidays and anniversaries.
  int ExDataInit(int32_t db, CPIMTime day);
};
