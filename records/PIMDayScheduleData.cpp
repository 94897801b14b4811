#include "PIMDayScheduleData.h"

#include "EngineStatus.h"
#include "DayScheduleSeek.h"
#include "FolderRead.h"
#include "PeriodFilter.h"
#include "ReadScope.h"
#include "RowRemoval.h"
#include "Fukuro.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowRange.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <unordered_map>

namespace {

const CPIMTime kNothingStart(2099, 12, 31, 23, 59, 59);
const CPIMTime kNothingEnd(1901, 1, 1, 0, 0, 0);

// The list's order, the folder's: by start, then by record id.
constexpr auto kBefore = [](const auto& a, const auto& b) {
  return a->start < b->start || (a->start == b->start && a->tipID < b->tipID);
};

}  // namespace

CPIMDayScheduleData::CPIMDayScheduleData() = default;

CPIMDayScheduleData::~CPIMDayScheduleData() { RemoveAllData(); }

int CPIMDayScheduleData::Create(CULDAObj* obj) {
  if (!obj) return 0;
  m_obj = obj;
  return 1;
}

void CPIMDayScheduleData::DataInit(int32_t db, CPIMTime day) {
  m_db = db;
  m_readPos = 0;
  m_loadedStart = kNothingStart;
  m_loadedEnd = kNothingEnd;
  RemoveAllData();
  SearchCondition(db, day);
}

std::unique_ptr<CPIMDayScheduleData::DayScheduleData> CPIMDayScheduleData::ReadEntry() {
  auto e = std::make_unique<DayScheduleData>();
  if (!scheduleentry::ReadStart(*m_obj, *e)) return nullptr;
  scheduleentry::ReadEnd(*m_obj, *e);
  scheduleentry::ReadMarks(*m_obj, *e);
  m_obj->GetMemo(e->memo);
  scheduleentry::ReadLinks(*m_obj, *e);
  return e;
}

int CPIMDayScheduleData::SearchCondition(int32_t db, CPIMTime day) {
  if (!m_obj) return 0;
  m_dayStart = windowrange::DayStart(day);
  m_dayEnd = windowrange::DayEnd(day);
  m_db = db;
  int done = 1;
  if (!(m_loadedStart <= m_dayStart && m_dayEnd <= m_loadedEnd)) done = ReadDay(db);
  SetDaySchedulePos(day);
  return done;
}

int CPIMDayScheduleData::ReadDay(int32_t db) {
  RemoveAllData();
  // Until the read is through no day is held: a read that fails leaves none
  // to be taken later for the whole of an earlier day.
  m_loadedStart = kNothingStart;
  m_loadedEnd = kNothingEnd;
  CWaitCursorScope wait;
  CFolderRead read(*m_obj, db, FUKURO_DAYSCHEDULE);
  if (!read.IsOpen()) return 0;
  if (m_obj->IsSyncFukuro(db)) {
    SearchFirstPos(m_dayStart, m_obj);
  } else if (m_obj->TipSearch(db, FUKURO_DAYSCHEDULE, DayBeginFilter(m_dayStart).c_str(), 1) != KIT_OK) {
    // Positioned by date through the folder's index, not by probing
    // positions: the read costs the day's records, whatever the folder's size.
    return 0;
  }
  try {
    while (read.Next(1) != 0) {
      if (!dayschedule::IsDaySchedule(*m_obj)) continue;
      CScheduleEntry probe;
      if (!scheduleentry::ReadStart(*m_obj, probe)) continue;
      if (probe.start > m_dayEnd) break;
      if (probe.start < m_dayStart) continue;
      std::unique_ptr<DayScheduleData> e = ReadEntry();
      if (e) m_entries.emplace_back(std::move(e), &m_entryLooks);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // A read that failed half-way leaves the day not loaded: a part of it is
  // never taken for the whole day.
  if (read.ReadStatus() != KIT_OK) return 0;
  read.End();
  m_loadedStart = m_dayStart;
  m_loadedEnd = m_dayEnd;
  return 1;
}

void CPIMDayScheduleData::SetDaySchedulePos(CPIMTime day) {
  m_dayStart = windowrange::DayStart(day);
  m_dayEnd = windowrange::DayEnd(day);
  PlaceDay();
  m_readPos = m_dayCount > 0 ? m_dayFirst : 0;
}

void CPIMDayScheduleData::PlaceDay() {
  // The entries are in start order: the day's run lies between the first
  // starting on or after its start and the first starting after its end.
  const auto first = std::partition_point(m_entries.begin(), m_entries.end(),
                                          [this](const auto& e) { return e->start < m_dayStart; });
  const auto last =
      std::partition_point(first, m_entries.end(), [this](const auto& e) { return e->start <= m_dayEnd; });
  m_dayFirst = static_cast<int>(first - m_entries.begin());
  m_dayCount = static_cast<int>(last - first);
}

int32_t CPIMDayScheduleData::SearchFirstPos(CPIMTime day) {
  return dayschedule::FindFirstPos(*m_obj, m_db, day);
}

void CPIMDayScheduleData::SearchFirstPos(CPIMTime day, CULDAObj* obj) {
  dayschedule::StepToFirstPos(*obj, m_db, day);
}

void CPIMDayScheduleData::ReadLinkData(const CSelectTips* links, CDWordArray& out) {
  if (links && links->GetSize() > 0) out = *links;
}

int CPIMDayScheduleData::GetData(DayScheduleData** out) {
  if (m_readPos < 0 || m_readPos >= static_cast<int>(m_entries.size())) return 0;
  DayScheduleData* e = m_entries[static_cast<size_t>(m_readPos)].get();
  if (e->start < m_dayStart || e->start > m_dayEnd) return 0;
  if (out) *out = e;
  ++m_readPos;
  return 1;
}

int CPIMDayScheduleData::GetData(CPIMTime& start, int& startMode, CPIMTime& end, int& endMode, int& pending,
                                 std::string& memo, unsigned long& color, long& tipID, unsigned short& tipFlag,
                                 CDWordArray& linkTips, unsigned int& secret) {
  DayScheduleData* e = nullptr;
  const int found = GetData(&e);
  if (found)
    scheduleentry::CopyOut(*e, start, startMode, end, endMode, pending, memo, color, tipID, tipFlag, linkTips,
                           secret);
  return found;
}

CPIMDayScheduleData::DayScheduleData* CPIMDayScheduleData::operator[](int index) const {
  return m_entries[static_cast<size_t>(m_readPos + index)].get();
}

void CPIMDayScheduleData::RemoveAllData() {
  m_entries.clear();
  m_dayFirst = 0;
  m_dayCount = 0;
  m_readPos = 0;
}

std::vector<CPIMDayScheduleData::CLookedDayEntry> CPIMDayScheduleData::ReadListed(const CTipIDList* list,
                                                                                 rowremoval::IdSet* unread) {
  std::vector<CLookedDayEntry> added;
  CReadScope read(*m_obj, m_db);
  for (const CChkItem* item : *list) {
    if (!item) continue;
    if (const int32_t status = m_obj->GetTip(m_db, FUKURO_DAYSCHEDULE, item->m_tipId); status != KIT_OK) {
      // Gone is gone; a record that cannot be read keeps the entry it has.
      if (status != ENGERR_NOTIP) unread->insert(static_cast<uint32_t>(item->m_tipId));
      continue;
    }
    if (!dayschedule::IsDaySchedule(*m_obj)) continue;
    std::unique_ptr<DayScheduleData> e = ReadEntry();
    if (!e || e->start > m_loadedEnd || e->start < m_loadedStart) continue;
    added.emplace_back(std::move(e), &m_entryLooks);
  }
  return added;
}

void CPIMDayScheduleData::MergeIn(std::vector<CLookedDayEntry>& added) {
  // The records that come in are gathered apart and merged in once: putting
  // each in its place moved every entry behind it, the records listed times
  // the day's entries for a list of an import onto a full day.
  if (added.empty()) return;
  std::stable_sort(added.begin(), added.end(), kBefore);
  const auto held = static_cast<std::ptrdiff_t>(m_entries.size());
  m_entries.insert(m_entries.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  std::inplace_merge(m_entries.begin(), m_entries.begin() + held, m_entries.end(), kBefore);
}

long CPIMDayScheduleData::AddListed(const CTipIDList* list, bool replace) {
  if (!m_obj || !list) return 0;
  CFukuroScope scope(*m_obj, m_db, FUKURO_DAYSCHEDULE);
  if (!scope.IsOpen()) {
    ChangeUnread();
    return 0;
  }
  // The listed records are read first, and their old entries dropped after but for those that could not be
  // read: a changed schedule whose read fails stays as it was, it never leaves the day.
  rowremoval::IdSet unread;
  std::vector<CLookedDayEntry> added;
  bool failed = false;
  try {
    added = ReadListed(list, &unread);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  if (failed) {
    ChangeUnread();
    PlaceDay();
    m_readPos = m_dayFirst;
    return 0;
  }
  if (replace) {
    rowremoval::IdSet gone;
    for (const CChkItem* item : *list)
      if (item && unread.count(static_cast<uint32_t>(item->m_tipId)) == 0)
        gone.insert(static_cast<uint32_t>(item->m_tipId));
    rowremoval::EraseIds(m_entries, gone, [](const auto& e) { return e->tipID; });
  }
  MergeIn(added);
  if (!unread.empty()) ChangeUnread();
  PlaceDay();
  m_readPos = m_dayFirst;
  return 0;
}

void CPIMDayScheduleData::ChangeUnread() {
  // The day held is no longer taken for read through: the next ask reads it whole.
  m_loadedStart = kNothingStart;
  m_loadedEnd = kNothingEnd;
  m_readFailed = true;
}

bool CPIMDayScheduleData::TakeReadFailure() { return std::exchange(m_readFailed, false); }

long CPIMDayScheduleData::UpDate(const CTipIDList* list) { return AddListed(list, true); }

long CPIMDayScheduleData::Insert(const CTipIDList* list) { return AddListed(list, false); }

long CPIMDayScheduleData::Delete(const CTipIDList* list) {
  if (!list) return 0;
  // Each listed item takes out one entry of its record, the first in the
  // list's order: counted per record, all in one pass over the entries.
  std::unordered_map<int32_t, int> listed;
  for (const CChkItem* item : *list)
    if (item) ++listed[item->m_tipId];
  size_t kept = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const auto hit = listed.find(m_entries[i]->tipID);
    if (hit != listed.end() && hit->second > 0) {
      --hit->second;
      continue;
    }
    if (kept != i) m_entries[kept] = std::move(m_entries[i]);
    ++kept;
  }
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
  PlaceDay();
  m_readPos = m_dayFirst;
  return 0;
}
