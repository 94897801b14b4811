#include "PIMDayScheduleData.h"

#include "DayScheduleSeek.h"
#include "FolderRead.h"
#include "PeriodFilter.h"
#include "ReadScope.h"
#include "Fukuro.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowRange.h"

#include <algorithm>
#include <new>

namespace {

const CPIMTime kNothingStart(2099, 12, 31, 23, 59, 59);
const CPIMTime kNothingEnd(1901, 1, 1, 0, 0, 0);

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
  if (!(m_loadedStart <= m_dayStart && m_dayEnd <= m_loadedEnd)) {
    RemoveAllData();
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
        if (e) m_entries.push_back(std::move(e));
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
  }
  SetDaySchedulePos(day);
  return 1;
}

void CPIMDayScheduleData::SetDaySchedulePos(CPIMTime day) {
  const CPIMTime s = windowrange::DayStart(day);
  const CPIMTime e = windowrange::DayEnd(day);
  m_readPos = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i]->start >= s && m_entries[i]->start <= e) {
      m_readPos = static_cast<int>(i);
      return;
    }
  }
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

int CPIMDayScheduleData::GetSize() const {
  int n = 0;
  for (const auto& e : m_entries) {
    if (e->start > m_dayEnd) break;
    if (e->start >= m_dayStart) ++n;
  }
  return n;
}

CPIMDayScheduleData::DayScheduleData* CPIMDayScheduleData::operator[](int index) const {
  return m_entries[static_cast<size_t>(m_readPos + index)].get();
}

void CPIMDayScheduleData::RemoveAllData() { m_entries.clear(); }

void CPIMDayScheduleData::AddFromList(const CTipIDList* list) {
  CReadScope read(*m_obj, m_db);
  for (const CChkItem* item : *list) {
    if (!item || m_obj->GetTip(m_db, FUKURO_DAYSCHEDULE, item->m_tipId) != KIT_OK) continue;
    if (!dayschedule::IsDaySchedule(*m_obj)) continue;
    std::unique_ptr<DayScheduleData> e = ReadEntry();
    if (!e || e->start > m_loadedEnd || e->start < m_loadedStart) continue;
    auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& x) {
      return x->start > e->start || (x->start == e->start && x->tipID < e->tipID);
    });
    m_entries.insert(at, std::move(e));
  }
}

long CPIMDayScheduleData::AddListed(const CTipIDList* list, bool replace) {
  if (!m_obj || !list) return 0;
  CFukuroScope scope(*m_obj, m_db, FUKURO_DAYSCHEDULE);
  if (!scope.IsOpen()) return 0;
  if (replace) {
    for (const CChkItem* item : *list) {
      if (!item) continue;
      std::erase_if(m_entries, [&](const auto& e) { return e->tipID == item->m_tipId; });
    }
  }
  try {
    AddFromList(list);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_readPos = 0;
  return 0;
}

long CPIMDayScheduleData::UpDate(const CTipIDList* list) { return AddListed(list, true); }

long CPIMDayScheduleData::Insert(const CTipIDList* list) { return AddListed(list, false); }

long CPIMDayScheduleData::Delete(const CTipIDList* list) {
  if (!list) return 0;
  std::vector<const CChkItem*> work(list->begin(), list->end());
  for (size_t i = 0; i < m_entries.size() && !work.empty();) {
    auto hit = std::find_if(work.begin(), work.end(),
                            [&](const CChkItem* c) { return c && c->m_tipId == m_entries[i]->tipID; });
    if (hit == work.end()) {
      ++i;
      continue;
    }
    work.erase(hit);
    m_entries.erase(m_entries.begin() + static_cast<long>(i));
  }
  m_readPos = 0;
  return 0;
}
