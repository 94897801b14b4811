#pragma once
// The windowed record caches: the records of one folder digested into one
// entry per day, for a window of whole months (fifteen around an anchor; a
// file box: every day from 1901 to 2099).
//
// Design:
// - The day list holds one entry per day that has at least one record,
//   ascending by day, owned by the cache. The day count is the list's size as
//   of the last load or update; GetData and the search by record id look
//   only that far.
// - GetData walks forward from a read position: a caller asks for days in
//   ascending order. A load, a move of the window or a change that touched
//   the cache sets the read position back to 0.
// - A move of the window (DataAdd) keeps the days that stay in it, drops
//   those that leave and reads only the days that come in. A read of the
//   window that failed (a load or a move) leaves it not whole: the next move
//   reads the whole window again, even one within the months held, so that
//   no day the failed read missed is taken for a day without records.
// - A change list of at most 10 records in a folder of at least 20 records
//   re-reads only the days the changed records lay on and now lie on; any
//   larger change reloads the whole window around its centre.
// - The members read the folder through CFolderRead, so a failed step puts
//   the folder's sort condition back and closes what it opened (never after
//   a 701 open).
//
// Each member supplies the folder, how a range of days is read, how one day
// is read and where a stored record now lies (the hooks below).
#include "ChangeList.h"
#include "DigestText.h"
#include "FukuroScope.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "WindowRange.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CULDAObj;

// The fields every member's day entry has.
struct CDayDigest {
  CPIMTime day;  // only year, month and day count
  int count = 0;
  std::vector<std::string> texts;  // digest texts (DigestText.h)
  CDWordArray ids;
  std::vector<uint32_t> secrets;  // 1 = secret record
};

template <class TEntry>
class CPIMWindowedData {
 public:
  using EntryPtr = std::unique_ptr<TEntry>;
  using DayList = std::vector<EntryPtr>;

  CPIMWindowedData() = default;
  virtual ~CPIMWindowedData() = default;
  CPIMWindowedData(const CPIMWindowedData&) = delete;
  CPIMWindowedData& operator=(const CPIMWindowedData&) = delete;

  // 0 when obj is null; otherwise keeps it (not owned) and answers 1.
  int Create(CULDAObj* obj) {
    if (!obj) return 0;
    m_obj = obj;
    return 1;
  }

  // Loads the fifteen months around anchor; 1 done, 0 failed.
  virtual int DataInit(int32_t db, CPIMTime anchor) {
    const windowrange::CWindow w = windowrange::FifteenMonths(anchor);
    m_windowStart = w.start;
    m_windowEnd = w.end;
    m_db = db;
    m_readPos = 0;
    m_dayCount = 0;
    RemoveAllData();
    const int done = ReadRange(m_windowStart, m_windowEnd, m_days, true);
    m_dayCount = Size();
    m_whole = done == 1;
    if (!m_whole) m_readFailed = true;
    return done;
  }

  // Makes the window cover the months of from to to (fifteen months around
  // the middle of that range); reads only the days that come in, or the
  // whole window when the one held is not whole. 0 when a read failed (the
  // days then hold what was read).
  virtual int DataAdd(CPIMTime from, CPIMTime to) {
    m_readPos = 0;
    const CPIMTime f = windowrange::MonthStart(from);
    const CPIMTime t = windowrange::MonthEnd(to);
    if (m_whole && !(f < m_windowStart) && !(t > m_windowEnd)) return 1;
    const int64_t days = (t - f).GetDays();
    const CPIMTime middle = windowrange::MonthStart(f + CPIMTimeSpan(days / 2, 0, 0, 0));
    if (!m_whole) return DataInit(m_db, middle);
    const CPIMTime newStart = windowrange::MonthStart(middle, -7);
    const CPIMTime newEnd = windowrange::MonthEnd(middle, 7);
    if (newStart < m_windowStart) {
      DataToDelete(newEnd);
      if (!DataFromAdd(newStart, newEnd)) {
        m_whole = false;
        m_readFailed = true;
        return 0;
      }
    }
    if (newEnd > m_windowEnd) {
      DataFromDelete(newStart);
      if (!DataToAdd(newStart, newEnd)) {
        m_whole = false;
        m_readFailed = true;
        return 0;
      }
    }
    m_windowStart = newStart;
    m_windowEnd = newEnd;
    return 1;
  }

  // Reads the days from newStart up to the day before the window start (or
  // newEnd when earlier) and puts them in front of the day list.
  int DataFromAdd(CPIMTime newStart, CPIMTime newEnd) {
    const CPIMTime s = windowrange::DayStart(newStart);
    CPIMTime stop = windowrange::DayEnd(m_windowStart - CPIMTimeSpan(1, 0, 0, 0));
    if (newEnd < stop) stop = newEnd;
    DayList front;
    const int done = ReadRange(s, stop, front, false);
    if (done) {
      for (EntryPtr& e : m_days) front.push_back(std::move(e));
      m_days = std::move(front);
    }
    m_dayCount = Size();
    return done;
  }

  // Reads the days from the day after the window end (or newStart when
  // later) to newEnd and appends them.
  int DataToAdd(CPIMTime newStart, CPIMTime newEnd) {
    CPIMTime s = windowrange::DayStart(m_windowEnd + CPIMTimeSpan(1, 0, 0, 0));
    if (newStart > s) s = windowrange::DayStart(newStart);
    DayList back;
    const int done = ReadRange(s, newEnd, back, false);
    for (EntryPtr& e : back) m_days.push_back(std::move(e));
    m_dayCount = Size();
    return done;
  }

  // Drops the days before newStart; always 1.
  int DataFromDelete(CPIMTime newStart) {
    const CPIMTime key = windowrange::DayStart(newStart);
    DayList kept;
    for (EntryPtr& e : m_days)
      if (!(windowrange::DayStart(e->day) < key)) kept.push_back(std::move(e));
    m_days = std::move(kept);
    m_dayCount = Size();
    return 1;
  }

  // Drops the days after newEnd; always 1.
  int DataToDelete(CPIMTime newEnd) {
    const CPIMTime key = windowrange::DayStart(newEnd);
    while (!m_days.empty() && windowrange::DayStart(m_days.back()->day) > key) m_days.pop_back();
    m_dayCount = Size();
    return 1;
  }

  // 1 = reload everything, 0 = update day by day.
  int InitMethodJudgement(unsigned n) {
    if (n > 10) return 1;
    int32_t size = 0;
    FolderSize(&size);
    return size < 20 ? 1 : 0;
  }

  // A change notice's list: 1 when the cache changed, else 0.
  virtual long UpDate(const CTipIDList* list) {
    CSelectTips ids;
    if (list)
      for (const CChkItem* item : *list)
        if (item) ids.Add(static_cast<uint32_t>(item->m_tipId));
    return Apply(ids, CenterOfWindow(), true, true);
  }
  virtual long Insert(const CTipIDList* list) { return UpDate(list); }
  virtual long Delete(const CTipIDList* list) { return UpDate(list); }

  // As UpDate, with the full reload around anchor.
  int DataInitforChangeData(const CSelectTips* ids, CPIMTime anchor) {
    return static_cast<int>(Apply(ids ? *ids : CSelectTips(), anchor, true, true));
  }

  // Re-reads the day the record lay on; *day gets that day (00:00:00).
  // 1 when the record was in the cache. A re-read that fails keeps the day
  // as it was held and leaves the window not whole (ReadFailed).
  int OldDataDateUpdate(int32_t id, CPIMTime* day) {
    int i = 0, k = 0;
    if (!SearchOnMemoryData(id, &i, &k)) return 0;
    const CPIMTime d = windowrange::DayStart(m_days[static_cast<size_t>(i)]->day);
    if (day) *day = d;
    EntryPtr again;
    if (!Read1DayData(d, &again)) {
      DayReadFailed();
      return 1;
    }
    if (again) {
      m_days[static_cast<size_t>(i)] = std::move(again);
    } else {
      m_days.erase(m_days.begin() + i);
    }
    m_dayCount = Size();
    return 1;
  }

  // Re-reads the day the stored record now lies on, unless that is oldDay
  // already re-read (oldDayFlag 1) or outside the window. 1 when re-read.
  // A record that cannot be read, or a day whose re-read fails, leaves the
  // window not whole (ReadFailed): it is never taken for a record gone.
  int NewDataDateupdate(int32_t id, CPIMTime oldDay, int oldDayFlag) {
    CPIMTime d;
    const int placed = StoredPlacement(id, &d);
    if (placed < 0) {
      DayReadFailed();
      return 1;
    }
    if (placed == 0) return 0;
    if (oldDayFlag == 1 && d == oldDay) return 0;
    if (d < m_windowStart || d > m_windowEnd) return 0;
    int i = 0;
    const bool has = SearchOnMemoryData(d, &i);
    EntryPtr again;
    if (!Read1DayData(d, &again)) {
      DayReadFailed();
      return 1;
    }
    if (has) m_days.erase(m_days.begin() + i);
    if (again) m_days.insert(m_days.begin() + i, std::move(again));
    m_dayCount = Size();
    return 1;
  }

  // Reads one day: 1 done (out gets the entry, or null when the day has no
  // record), 0 when the read failed (out null).
  virtual int Read1DayData(CPIMTime day, EntryPtr* out) = 0;

  // Whether a read of the window failed since the last ask (a load, a move
  // or a change's re-read of a day): what the days hold is then only a part
  // of the window, and the next move, or change, reads it whole again.
  bool TakeReadFailure() { return std::exchange(m_readFailed, false); }

  // The first entry among the first day-count entries holding id.
  int SearchOnMemoryData(int32_t id, int* dayIndex, int* itemIndex) const {
    const int n = std::min(m_dayCount, Size());
    for (int i = 0; i < n; ++i) {
      const CDWordArray& ids = m_days[static_cast<size_t>(i)]->ids;
      for (int k = 0; k < ids.GetSize(); ++k) {
        if (static_cast<int32_t>(ids.GetAt(k)) == id) {
          if (dayIndex) *dayIndex = i;
          if (itemIndex) *itemIndex = k;
          return 1;
        }
      }
    }
    return 0;
  }

  // Whether list has an entry for day; *index is where it is or belongs.
  static int SearchOnMemoryData(CPIMTime day, int* index, const DayList* list) {
    const CPIMTime key = windowrange::DayStart(day);
    int i = 0;
    for (const EntryPtr& e : *list) {
      const CPIMTime d = windowrange::DayStart(e->day);
      if (d == key) {
        *index = i;
        return 1;
      }
      if (key < d) {
        *index = i;
        return 0;
      }
      ++i;
    }
    *index = i;
    return 0;
  }
  int SearchOnMemoryData(CPIMTime day, int* index) const { return SearchOnMemoryData(day, index, &m_days); }

  // Frees every entry; the window stays.
  void RemoveAllData() {
    m_days.clear();
    if (m_dayCount > 0) m_dayCount = 0;
  }

  // The window, for callers and tests.
  CPIMTime GetWindowStart() const { return m_windowStart; }
  CPIMTime GetWindowEnd() const { return m_windowEnd; }
  int GetDayCount() const { return m_dayCount; }

 protected:
  // Appends the record in the current-record buffer to e's digest: its
  // display text cut to a digest, its id and its secret mark.
  void AppendDigest(CDayDigest& e) {
    std::string text;
    m_obj->GetDisplayString(text);
    int32_t id = 0;
    m_obj->GetTipID(&id);
    int secret = 0;
    m_obj->GetSecret(&secret);
    e.texts.push_back(MakeDigestText(text));
    e.ids.Add(static_cast<uint32_t>(id));
    e.secrets.push_back(static_cast<uint32_t>(secret));
  }

  // Copies out the digest of day's entry (from the read position on, see
  // TakeDay); the entry or null when there is none.
  const TEntry* CopyDigest(const CPIMTime& day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
                           std::vector<uint32_t>& secrets) {
    const TEntry* e = TakeDay(day);
    if (!e) return nullptr;
    count = e->count;
    texts = e->texts;
    ids = e->ids;
    secrets = e->secrets;
    return e;
  }

  // ---- hooks
  virtual int32_t Folder() const = 0;
  // Reads the records placed from from to to into list, in day order; 1
  // done, 0 failed. toEndOfFolder: the load of a whole window (records past
  // the range are skipped rather than ending the read, where the member's
  // order allows).
  virtual int ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) = 0;
  // Where the stored record id now lies (its placement day):
  // 1 placed, 0 when no such record is stored (or it has no placement),
  // -1 when it cannot be read.
  virtual int StoredPlacement(int32_t id, CPIMTime* day) = 0;
  // The full reload of the change handlers.
  virtual int Reload(CPIMTime anchor) { return DataInit(m_db, anchor); }
  virtual int32_t FolderSizeFolder() const { return Folder(); }

  // The entry for day from the read position on, moving the read position
  // past it; null when there is none.
  const TEntry* TakeDay(const CPIMTime& day) {
    if (m_days.empty()) return nullptr;
    const int n = std::min(m_dayCount, Size());
    for (int i = std::max(m_readPos, 0); i < n; ++i) {
      const TEntry* e = m_days[static_cast<size_t>(i)].get();
      if (windowrange::SameDay(e->day, day)) {
        m_readPos = i + 1;
        return e;
      }
    }
    return nullptr;
  }

  // Appends the record in the buffer, placed on day, to list: to its last
  // entry when that is the same day, else to a new entry.
  template <class Fill>
  static void AppendToList(DayList& list, const CPIMTime& day, Fill fill) {
    if (list.empty() || !windowrange::SameDay(list.back()->day, day)) {
      auto e = std::make_unique<TEntry>();
      e->day = day;
      list.push_back(std::move(e));
    }
    fill(*list.back());
    ++list.back()->count;
  }

  int32_t FolderSize(int32_t* size) { return m_obj ? m_obj->GetFukuroSize(m_db, FolderSizeFolder(), size) : KITERR_BADARG; }
  CPIMTime CenterOfWindow() const {
    CPIMTime c;
    c.GetCenterDate(&m_windowStart, &m_windowEnd);
    return c;
  }
  int Size() const { return static_cast<int>(m_days.size()); }

  // The change handling of UpDate: full reload or day by day.
  long Apply(const CSelectTips& ids, CPIMTime anchor, bool oldStep, bool newStep) {
    if (!m_obj) return 0;
    // A window a read failed to hold whole is read whole again: a day by day
    // update would keep the days the failed read missed as days without records.
    if (!m_whole || InitMethodJudgement(static_cast<unsigned>(ids.GetSize())) == 1) {
      Reload(anchor);
      return 1;
    }
    long result = 0;
    // Held open for the whole update: the day reads inside open it again,
    // and the engine keeps one read order for all of them.
    CFukuroScope hold(*m_obj, m_db, Folder());
    for (uint32_t id : ids) {
      CPIMTime d;
      const int old = oldStep ? OldDataDateUpdate(static_cast<int32_t>(id), &d) : 0;
      const int now = newStep ? NewDataDateupdate(static_cast<int32_t>(id), d, old) : 0;
      if (old == 1 || now == 1) {
        result = 1;
        m_readPos = 0;
      }
    }
    return result;
  }

  // A day's re-read that failed: the day keeps what it held, and the window
  // is read whole by the next move or change.
  void DayReadFailed() {
    m_whole = false;
    m_readFailed = true;
  }

  DayList m_days;
  // A read of the window failed and no one has been told (TakeReadFailure).
  bool m_readFailed = false;
  // The days held are every record's of the window: its last load, and every move since, read through.
  bool m_whole = false;
  int m_readPos = 0;
  int m_dayCount = 0;
  CPIMTime m_windowStart;
  CPIMTime m_windowEnd;
  int32_t m_db = 0;
  CULDAObj* m_obj = nullptr;
};
