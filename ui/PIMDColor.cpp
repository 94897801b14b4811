/*
 * Works out which days of a month are holidays or anniversaries and what colour each gets.
 * ScanMonth walks the record folder and hands each matching day to a callback; LoadMonth merges
 * these with the weekly holiday mask into m_days, and GetDateColor reads its answer there. One
 * month of one database is held at a time and reused until another is asked for or m_mustRead is
 * set, so changed records or settings show only after that. GetHolidayOfMonthBit scans afresh on
 * each call.
 */
#include "PIMDColor.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cctype>
#include <string>
#include <utility>

namespace {

constexpr const char* kSection = "Quenby";
constexpr const char* kWeeklyKey = "WeeklyHoliday";
constexpr int32_t kSundayOnly = 0x1;
constexpr COLORREF kAnniversaryColor = RGB(0, 0, 192);

// The day of the month a weekday rule "MMWWDD" names, 0 when it names none.
int DayOfRule(const std::string& rule, int year, int month) {
  if (rule.size() != 6) return 0;
  // Six digits are made sure of first, so the stoi calls below cannot throw.
  for (char c : rule)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  const int ruleMonth = std::stoi(rule.substr(0, 2));
  const int week = std::stoi(rule.substr(2, 2));
  const int weekday = std::stoi(rule.substr(4, 2));
  if (ruleMonth != month || week < 1 || week > 5 || weekday < 1 || weekday > 7) return 0;
  const int firstWeekday = CPIMTime(year, month, 1, 0, 0, 0).GetDayOfWeek();
  // When the month starts on weekday 4, rule week 2, weekday 2 gives 1 + (2 - 4 + 7) % 7 + 7 = 13.
  // Week 5 would give 34, past the month's end, and answers 0.
  const int day = 1 + (weekday - firstWeekday + 7) % 7 + (week - 1) * 7;
  return day <= CPIMTime::GetDaysInMonth(year, month) ? day : 0;
}

// Calls found(day, flags, kind, id) for each holiday and anniversary record
// that falls in the month; false when the folder cannot be read.
template <class Found>
bool ScanMonth(int32_t db, CULDAObj& obj, int year, int month, Found found) {
  if (month < 1 || month > 12) return false;
  CFukuroScope folder(obj, db, FUKURO_ANNIVERSARY);
  if (!folder.IsOpen()) return false;
  const int days = CPIMTime::GetDaysInMonth(year, month);
  for (;;) {
    // Each pass reads the next record; a good read with id 0 is the end of the folder, the one way
    // to return true.
    if (obj.ReadTip(db, FUKURO_ANNIVERSARY, 1) != KIT_OK) return false;
    int32_t id = 0;
    obj.GetTipID(&id);
    if (id == 0) return true;
    uint16_t kind = 0;
    if (!obj.GetTipFlag(&kind) || (kind != TIPFLAG_HOLIDAY && kind != TIPFLAG_ANNIVERSARY)) continue;
    int day = 0;
    CPIMTime date;
    std::string rule;
    if (obj.GetDate(date)) {
      // An anniversary comes back every year; a holiday record is one day.
      if (date.GetMonth() == month && (kind == TIPFLAG_ANNIVERSARY || date.GetYear() == year)) day = date.GetDay();
    } else if (obj.GetDayofWeek(rule)) {
      day = DayOfRule(rule, year, month);
    }
    // Day 0 means that no date or rule matched. A yearly 29 February is also dropped here when the
    // month has 28 days.
    if (day < 1 || day > days) continue;
    int dayOff = 0;
    if (kind == TIPFLAG_ANNIVERSARY && !obj.GetHoliday(&dayOff)) dayOff = 0;
    const bool holiday = kind == TIPFLAG_HOLIDAY || dayOff == 1;
    found(day, holiday ? DATECOLOR_HOLIDAY : DATECOLOR_ANNIVERSARY, kind, id);
  }
}

}  // namespace

// ---- CDateBuffer

bool CDateBuffer::Add(const DATECOLORENTRY& entry) {
  if (m_count >= kCapacity) {
    ++m_lost;
    return false;
  }
  m_entries[m_count++] = entry;
  return true;
}

void CDateBuffer::Clear() {
  m_count = 0;
  m_lost = 0;
}

// ---- CPIMDColor

int32_t CPIMDColor::ReadWeeklyHolidays(long db, CULDAObj* obj) {
  int32_t mask = kSundayOnly;
  if (!obj || !obj->EstFileReadLong(static_cast<int32_t>(db), kSection, kWeeklyKey, kSundayOnly, &mask))
    return kSundayOnly;
  // Seven bits, Sunday lowest: 0x41 is Sunday and Saturday. A stored 0 stays 0, with no weekly
  // holiday.
  return mask & 0x7F;
}

bool CPIMDColor::WriteWeeklyHolidays(long db, CULDAObj* obj, int32_t mask) {
  return obj && obj->EstFileWriteLong(static_cast<int32_t>(db), kSection, kWeeklyKey, mask & 0x7F);
}

int CPIMDColor::GetWeeklyHolidayStatus(long db, CULDAObj* obj, int weekday) {
  if (weekday < 0 || weekday > 6) return 0;
  return (ReadWeeklyHolidays(db, obj) >> weekday) & 1;
}

COLORREF CPIMDColor::GetMonthColor(int month) const { return GetPartsApp()->GetMonthColor(month); }

COLORREF CPIMDColor::GetMonthFrameColor(int month) const {
  const COLORREF c = GetMonthColor(month);
  // Two thirds of each channel: the same hue, clearly darker.
  auto part = [c](int shift) { return static_cast<BYTE>(((c >> shift) & 0xFF) * 2 / 3); };
  // A channel of 192 becomes 128; a month outside 1 to 12 gives 0.
  return month >= 1 && month <= 12 ? RGB(part(0), part(8), part(16)) : 0;
}

COLORREF CPIMDColor::GetHolidayColor() const { return GetPartsApp()->GetHolidayColor(); }

COLORREF CPIMDColor::GetAnniversaryColor() { return kAnniversaryColor; }

void CPIMDColor::LoadMonth(long db, CULDAObj* obj, const CPIMTime& date) {
  const int32_t key = date.GetYear() * 100 + date.GetMonth();
  if (m_info.m_mustRead == 0 && m_loaded == key && m_db == db) return;
  const int year = date.GetYear(), month = date.GetMonth();
  const int days = CPIMTime::GetDaysInMonth(year, month);
  const COLORREF holiday = GetHolidayColor();
  m_info.m_weeklyMask = ReadWeeklyHolidays(db, obj);
  m_info.m_records.Clear();
  m_info.m_records.m_year = year;
  m_info.m_records.m_month = month;
  m_info.m_from = CPIMTime(year, month, 1, 0, 0, 0);
  m_info.m_to = CPIMTime(year, month, days, 23, 59, 59);
  for (int d = 0; d < 31; ++d) {
    // All 31 slots are cleared, so a short month keeps nothing of the longer one before it.
    m_days[d] = DATECOLORENTRY{};
    if (d >= days) continue;
    m_days[d].date = CPIMTime(year, month, d + 1, 0, 0, 0);
    // GetDayOfWeek counts from 1; the mask counts from bit 0.
    const int weekday = m_days[d].date.GetDayOfWeek() - 1;
    if ((m_info.m_weeklyMask >> weekday) & 1) m_days[d].flags |= DATECOLOR_WEEKLY;
  }
  bool read = true;
  if (obj) {
    read = ScanMonth(static_cast<int32_t>(db), *obj, year, month,
                     [&](int day, int32_t flags, int32_t kind, int32_t id) {
      DATECOLORENTRY& e = m_days[day - 1];
      e.flags |= flags;
      // The first record gives the day its kind and id, and a holiday record replaces it even when
      // it comes later.
      if (flags == DATECOLOR_HOLIDAY || e.id == 0) {
        e.kind = kind;
        e.id = id;
      }
      DATECOLORENTRY record{flags, kind, id, e.date, 0};
      record.color = static_cast<int32_t>(flags == DATECOLOR_HOLIDAY ? holiday : kAnniversaryColor);
      m_info.m_records.Add(record);
    });
  }
  // Colours wait until the scan is over because flags add up: a day that is both holiday and
  // anniversary gets the holiday colour.
  for (int d = 0; d < days; ++d) {
    DATECOLORENTRY& e = m_days[d];
    if (e.flags & (DATECOLOR_HOLIDAY | DATECOLOR_WEEKLY))
      e.color = static_cast<int32_t>(holiday);
    else if (e.flags & DATECOLOR_ANNIVERSARY)
      e.color = static_cast<int32_t>(kAnniversaryColor);
  }
  // A month read with a failure is not kept as the month's: its days answer what was read, and the next ask
  // reads the month again.
  if (!read) {
    m_readFailed = true;
    m_loaded = 0;
    m_info.m_mustRead = 1;
    return;
  }
  m_loaded = key;
  m_db = db;
  m_info.m_mustRead = 0;
}

// Answers whether a load has failed since the last call, and clears the mark.
bool CPIMDColor::TakeReadFailure() { return std::exchange(m_readFailed, false); }

COLORREF CPIMDColor::GetDateColor(long db, CULDAObj* obj, const CPIMTime& date) {
  if (date.GetMonth() < 1 || date.GetMonth() > 12 || date.GetDay() < 1) return 0;
  LoadMonth(db, obj, date);
  return static_cast<COLORREF>(m_days[date.GetDay() - 1].color);
}

uint32_t GetHolidayOfMonthBit(long db, CULDAObj* obj, int year, int month) {
  if (!obj) return 0;
  uint32_t bits = 0;
  const bool read = ScanMonth(static_cast<int32_t>(db), *obj, year, month,
                              [&bits](int day, int32_t flags, int32_t, int32_t) {
                                // Day 1 is bit 0, day 31 bit 30.
                                if (flags == DATECOLOR_HOLIDAY) bits |= 1u << (day - 1);
                              });
  // A failed scan answers 0 rather than a partial month; weekly holidays are not in these bits.
  return read ? bits : 0;
}
