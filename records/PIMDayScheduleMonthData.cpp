/*
 * Turns stored one-day schedule records into per-day entries of digest texts, sort keys, ids and
 * half-day weights. ReadRange and Read1DayData share one path: open the folder, let Position put
 * the cursor before the first record of the wanted day, then let ReadDays walk forward. ReadDays
 * starts wherever the cursor stands, so that order must hold. Insert and Delete only gather ids
 * and pass them to the inherited Apply.
 */
#include "PIMDayScheduleMonthData.h"

#include "DigestText.h"
#include "DayScheduleSeek.h"
#include "EngineStatus.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"

#include <new>

namespace {

constexpr long kSecretWeight = 65535;

}  // namespace

CPIMDayScheduleMonthData::~CPIMDayScheduleMonthData() { RemoveAllData(); }

int32_t CPIMDayScheduleMonthData::Folder() const { return FUKURO_DAYSCHEDULE; }

// 09:30 to 10:15, not pending, gives 930 x 10000 + 1015 = 9301015. With neither time the key is
// 99999999, still below the 100000000 that pending = 1 adds, so the groups cannot overlap.
unsigned int CPIMDayScheduleMonthData::GetUintTime(CPIMTime start, int startMode, CPIMTime end, int endMode,
                                                   int pending) {
  const unsigned s = startMode == 2 ? static_cast<unsigned>(start.GetHour() * 100 + start.GetMinute()) : 9999u;
  const unsigned e = endMode == 2 ? static_cast<unsigned>(end.GetHour() * 100 + end.GetMinute()) : 9999u;
  return static_cast<unsigned>(pending) * 100000000u + s * 10000u + e;
}

int CPIMDayScheduleMonthData::GetData(CPIMTime day, std::vector<std::string>& texts, std::vector<uint32_t>& sortKeys,
                                      long& morning, long& afternoon, CDWordArray& ids,
                                      std::vector<uint32_t>& secrets) {
  const T_dayScheduleData* e = TakeDay(day);
  if (!e) return 0;
  texts = e->texts;
  sortKeys = e->sortKeys;
  morning = e->morning;
  afternoon = e->afternoon;
  ids = e->ids;
  secrets = e->secrets;
  return 1;
}

int32_t CPIMDayScheduleMonthData::SearchFirstPos(CPIMTime day) {
  if (!m_obj) return 0;
  return dayschedule::FindFirstPos(*m_obj, m_db, day);
}

void CPIMDayScheduleMonthData::SearchFirstPos(CPIMTime day, CULDAObj* obj) {
  dayschedule::StepToFirstPos(*obj, m_db, day);
}

bool CPIMDayScheduleMonthData::Position(CFolderRead& read, CPIMTime day) {
  if (m_obj->IsSyncFukuro(m_db)) {
    SearchFirstPos(day, m_obj);
    return true;
  }
  const int32_t pos = SearchFirstPos(day);
  return read.Seek(pos) == KIT_OK;
}

// Relies on the folder's ascending start order: the first record that starts after to ends the
// walk. A record without a start is skipped, since it has no day to lie on.
void CPIMDayScheduleMonthData::ReadDays(CFolderRead& read, CPIMTime to, DayList& list, const CPIMTime* onlyDay) {
  while (read.Next(1) != 0) {
    if (!dayschedule::IsDaySchedule(*m_obj)) continue;
    CPIMTime start, end;
    int startMode = 0, endMode = 0;
    if (!m_obj->GetStartTime(start, &startMode)) continue;
    if (startMode == 1) start = windowrange::DayStart(start);
    if (start > to) break;
    if (!m_obj->GetEndTime(end, &endMode)) {
      // Without an end: a date-only end at 23:59:59 of the start's date.
      end = windowrange::DayEnd(start);
      endMode = 1;
    }
    int pending = 0;
    if (!m_obj->GetPending(&pending)) pending = 0;
    std::string memo;
    m_obj->GetMemo(memo);
    int secret = 0;
    m_obj->GetSecret(&secret);
    int32_t id = 0;
    m_obj->GetTipID(&id);
    // The start's time decides the half, and the end's only when the start is date-only: 11:59 is
    // morning, 12:00 afternoon. With no time on either side the record counts as morning.
    bool morning = true;
    if (startMode == 2) {
      morning = start.GetHour() < 12;
    } else if (endMode == 2) {
      morning = end.GetHour() < 12;
    }
    const long weight = secret == 1 ? kSecretWeight : 1;
    // Each record adds one element to all four lists, so index i means the same record in each of
    // them.
    auto fill = [&](T_dayScheduleData& e) {
      e.texts.push_back(MakeDigestText(memo));
      e.sortKeys.push_back(GetUintTime(start, startMode, end, endMode, pending));
      e.ids.Add(static_cast<uint32_t>(id));
      e.secrets.push_back(static_cast<uint32_t>(secret));
      (morning ? e.morning : e.afternoon) += weight;
    };
    if (onlyDay) {
      if (!windowrange::SameDay(start, *onlyDay)) continue;
      // The entry is made at the first matching record, so a day without records leaves the list
      // empty.
      if (list.empty()) {
        auto e = std::make_unique<T_dayScheduleData>();
        e->day = *onlyDay;
        list.push_back(std::move(e));
      }
      fill(*list.back());
      ++list.back()->count;
    } else {
      AppendToList(list, start, fill);
    }
  }
}

int CPIMDayScheduleMonthData::ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool) {
  if (!m_obj) return 0;
  CWaitCursorScope wait;
  CFolderRead read(*m_obj, m_db, FUKURO_DAYSCHEDULE);
  if (!read.IsOpen() || !Position(read, from)) return 0;
  try {
    ReadDays(read, to, list, nullptr);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The walk also stops when a read fails, so the status must be asked before the list counts as
  // complete.
  return read.ReadStatus() == KIT_OK ? 1 : 0;
}

// An empty day answers 1 with *out null; 0 means the day could not be read.
int CPIMDayScheduleMonthData::Read1DayData(CPIMTime day, EntryPtr* out) {
  if (!out) return 0;
  out->reset();
  if (!m_obj) return 0;
  const CPIMTime key = windowrange::DayStart(day);
  CFolderRead read(*m_obj, m_db, FUKURO_DAYSCHEDULE);
  if (!read.IsOpen() || !Position(read, key)) return 0;
  DayList one;
  try {
    ReadDays(read, windowrange::DayEnd(key), one, &key);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (read.ReadStatus() != KIT_OK) return 0;
  if (!one.empty()) *out = std::move(one.front());
  return 1;
}

// Answers 1 with the day set, 0 when the record is gone or has no place here, and -1 when that
// could not be found out.
int CPIMDayScheduleMonthData::StoredPlacement(int32_t id, CPIMTime* day) {
  if (!m_obj) return -1;
  CFukuroScope scope(*m_obj, m_db, FUKURO_DAYSCHEDULE);
  if (!scope.IsOpen()) return -1;
  if (const int32_t status = m_obj->GetTip(m_db, FUKURO_DAYSCHEDULE, id); status != KIT_OK)
    return status == ENGERR_NOTIP ? 0 : -1;
  CPIMTime start;
  int mode = 0;
  if (!dayschedule::IsDaySchedule(*m_obj) || !m_obj->GetStartTime(start, &mode)) return 0;
  *day = windowrange::DayStart(start);
  return 1;
}

long CPIMDayScheduleMonthData::Insert(const CTipIDList* list) {
  CSelectTips ids;
  if (list)
    for (const CChkItem* item : *list)
      if (item) ids.Add(static_cast<uint32_t>(item->m_tipId));
  Apply(ids, CenterOfWindow(), false, true);
  // GetData finds days only from the read position on, so it goes back to the first entry after a
  // change.
  m_readPos = 0;
  return 1;
}

long CPIMDayScheduleMonthData::Delete(const CTipIDList* list) {
  CSelectTips ids;
  if (list)
    for (const CChkItem* item : *list)
      if (item) ids.Add(static_cast<uint32_t>(item->m_tipId));
  Apply(ids, CenterOfWindow(), true, false);
  m_readPos = 0;
  return 1;
}
