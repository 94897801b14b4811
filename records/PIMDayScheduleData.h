#pragma once
// The one-day schedules (kind 0x201, folder 0x3005) that start on one day,
// in the folder's order (ascending start, then record id). The list holds one
// day at a time; asking for the day it holds reads nothing. Change lists
// update it in place, each list in one pass over the entries however many
// records it names.
//
// The entries of the current day are one run of the list, found by halving
// when the list or the day changes: counting them (GetSize) and taking the
// i-th ([]) cost nothing, so a caller may loop `i < GetSize()` over a day of
// a hundred thousand.
//
// A record without an end reads as ending at 23:59:59 of its start day,
// whether it comes in by a day's read or by a change list, so that a change
// notice leaves every entry as a fresh read of the day would.
#include "ChangeList.h"
#include "LookedEntry.h"
#include "RowRemoval.h"
#include "ScheduleEntry.h"

#include <memory>
#include <vector>

class CULDAObj;
class CSelectTips;

class CPIMDayScheduleData {
 public:
  using DayScheduleData = CScheduleEntry;

  CPIMDayScheduleData();
  virtual ~CPIMDayScheduleData();
  CPIMDayScheduleData(const CPIMDayScheduleData&) = delete;
  CPIMDayScheduleData& operator=(const CPIMDayScheduleData&) = delete;

  int Create(CULDAObj* obj);
  // Forgets what was loaded and loads day.
  void DataInit(int32_t db, CPIMTime day);
  // Makes the list hold day (reads only when it holds another); 1 done.
  int SearchCondition(int32_t db, CPIMTime day);
  // The entry at the read position (borrowed), moving the position on; 0
  // when none starts on the current day.
  int GetData(DayScheduleData** out);
  int GetData(CPIMTime& start, int& startMode, CPIMTime& end, int& endMode, int& pending, std::string& memo,
              unsigned long& color, long& tipID, unsigned short& tipFlag, CDWordArray& linkTips, unsigned int& secret);
  // The entries that start on the current day.
  int GetSize() const { return m_dayCount; }
  // The entry at read position + index.
  DayScheduleData* operator[](int index) const;
  void RemoveAllData();
  // Change lists of folder 0x3005; always 0. A listed record that cannot be
  // read keeps its entry as held, and the day is read whole at the next ask;
  // TakeReadFailure tells it once.
  long UpDate(const CTipIDList* list);
  long Insert(const CTipIDList* list);
  long Delete(const CTipIDList* list);
  bool TakeReadFailure();
  // Whether the current day is held as read through (a change's read that
  // failed lets it go).
  bool HoldsDay() const { return m_loadedStart <= m_dayStart && m_dayEnd <= m_loadedEnd; }
  // For tests: how many times an entry of the list has been looked at since
  // the list was made (a field read, the entry handed out or moved), by the
  // list's walks and searches and by its callers alike: their cost, however
  // they are written.
  size_t EntryLooks() const { return m_entryLooks; }

 protected:
  void SetDaySchedulePos(CPIMTime day);
  // The folder position of the day's first record.
  int32_t SearchFirstPos(CPIMTime day);
  // Leaves the folder's read cursor before the day's first record (a
  // synchronised folder: read backwards from its end).
  void SearchFirstPos(CPIMTime day, CULDAObj* obj);
  void ReadLinkData(const CSelectTips* links, CDWordArray& out);

 private:
  // Reads the current day from the folder; 1 done, 0 failed (then no day is
  // held).
  int ReadDay(int32_t db);
  // The record in the buffer as an entry, read as a day's read reads it.
  std::unique_ptr<DayScheduleData> ReadEntry();
  // A change's read failed: the day is read whole at the next ask, and the
  // failure waits to be told (TakeReadFailure).
  void ChangeUnread();
  // Adds the listed records with the folder open; replace drops their
  // cached entries first. 0, as UpDate and Insert answer.
  long AddListed(const CTipIDList* list, bool replace);
  // Finds the current day's run of entries (m_dayFirst, m_dayCount).
  void PlaceDay();

  // Every look at an entry the list holds counts in m_entryLooks, where
  // every walk over the entries has to pass (LookedEntry.h).
  using CLookedDayEntry = CLookedEntry<DayScheduleData>;
  // The listed records read into entries (those of the day held); the ids
  // whose read failed (not gone) into *unread.
  std::vector<CLookedDayEntry> ReadListed(const CTipIDList* list, rowremoval::IdSet* unread);
  void MergeIn(std::vector<CLookedDayEntry>& added);

  std::vector<CLookedDayEntry> m_entries;
  bool m_readFailed = false;  // a change's read failed, until told
  int m_readPos = 0;
  CPIMTime m_dayStart, m_dayEnd;
  CPIMTime m_loadedStart, m_loadedEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
  int m_dayFirst = 0;
  int m_dayCount = 0;
  size_t m_entryLooks = 0;
};
