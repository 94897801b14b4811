// The time bar's reading of a day list of the record caches (built when
// the caches are part of the build).
#include "PIMTimeBarWindow.h"

#if KORV_QUENBY_HAS_RECORDS
#include "PIMDayScheduleData.h"

void CPIMTimeBarWindow::InitData(const CPIMTime& date, CPIMDayScheduleData* data) {
  std::vector<CTimeBarEntry> entries;
  // The list's read position goes to the day's first entry; it holds the
  // day already, so nothing is read.
  if (data && data->SearchCondition(static_cast<int32_t>(m_db), date) == 1) {
    const CPIMTime day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    const int n = data->GetSize();
    entries.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const CScheduleEntry* e = (*data)[i];
      if (!e || e->tipFlag != 0x201 || e->startMode != 2) continue;  // dates without a time have no place
      if (e->start.GetYear() != day.GetYear() || e->start.GetMonth() != day.GetMonth() ||
          e->start.GetDay() != day.GetDay())
        continue;
      CTimeBarEntry t;
      t.tipID = e->tipID;
      t.startMinute = e->start.GetHour() * 60 + e->start.GetMinute();
      // An end on a later day runs to the end of this one.
      const bool sameDay = e->end.GetYear() == day.GetYear() && e->end.GetMonth() == day.GetMonth() &&
                           e->end.GetDay() == day.GetDay();
      if (e->endMode == 2) t.endMinute = sameDay ? e->end.GetHour() * 60 + e->end.GetMinute() : 24 * 60;
      t.color = static_cast<COLORREF>(e->color);
      t.secret = e->secret == 1;
      entries.push_back(t);
    }
  }
  SetEntries(date, std::move(entries));
}

void CPIMTimeBarWindow::ChangeMode(int secretMode, CPIMDayScheduleData* data) {
  m_secretMode = secretMode;
  if (data) InitData(m_date, data);
  update();
}
#endif
