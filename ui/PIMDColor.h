#pragma once
// Date colours: which days of a database are holidays, anniversaries or
// weekly holidays, and the colours of months.
//
// A holiday is an anniversary (kind 0x204) marked as a day off, or a holiday
// record (kind 0x203), both kept in the anniversary folder. An anniversary
// gives its day by a yearly date or by a weekday rule ("MMWWDD": month,
// week of the month, day of the week 1 Sunday .. 7 Saturday); a holiday
// record by a fixed date. Weekly holidays are a setting of each database
// (section "Quenby", key "WeeklyHoliday": bit w for weekday w, 0 Sunday ..
// 6 Saturday; Sunday alone when unset).
//
// GetDateColor answers the holiday colour for holidays and weekly holidays,
// the anniversary colour for other anniversaries and 0 for an ordinary day.
// A CPIMDColor is made on the stack for one paint; it reads a month of the
// database once and answers the month's days from its day table.
#include "WinTypes.h"

#include "PIMTime.h"

#include <cstdint>

class CULDAObj;

// One day or record: what it is (the kinds below or'ed), the record's kind,
// the record id, the date and the colour.
struct DATECOLORENTRY {
  int32_t flags = 0;
  int32_t kind = 0;
  int32_t id = 0;
  CPIMTime date;
  int32_t color = 0;
};

inline constexpr int32_t DATECOLOR_HOLIDAY = 0x1;
inline constexpr int32_t DATECOLOR_ANNIVERSARY = 0x2;
inline constexpr int32_t DATECOLOR_WEEKLY = 0x4;

// The records found for one month, 190 at most.
class CDateBuffer {
 public:
  static constexpr int kCapacity = 190;
  CDateBuffer() = default;
  CDateBuffer(const CDateBuffer&) = default;
  CDateBuffer& operator=(const CDateBuffer&) = default;

  int IsEmpty() const { return m_count == 0; }
  int GetRestRoom() const { return kCapacity - m_count; }
  // Adds an entry; false (the lost count raised) when the buffer is full.
  bool Add(const DATECOLORENTRY& entry);
  void Clear();
  int GetCount() const { return m_count; }
  const DATECOLORENTRY& GetAt(int i) const { return m_entries[i]; }

 private:
  int32_t m_year = 0;   // the month the entries belong to
  int32_t m_lost = 0;   // entries that did not fit
  int32_t m_count = 0;
  int32_t m_month = 0;
  DATECOLORENTRY m_entries[kCapacity];

  friend class CPIMDColor;
};

// What a CPIMDColor has read: the month's holiday and anniversary records,
// the month's first and last day, whether it must read again, and the
// weekly-holiday mask.
class CDateColorInfo {
 public:
  CDateBuffer m_records;
  CPIMTime m_from;
  CPIMTime m_to;
  int32_t m_mustRead = 1;
  int32_t m_weeklyMask = 0;
  CDateBuffer m_spare;
};

class CPIMDColor {
 public:
  CPIMDColor() = default;
  virtual ~CPIMDColor() = default;

  COLORREF GetDateColor(long db, CULDAObj* obj, const CPIMTime& date);
  // 1 when weekday (0 Sunday .. 6 Saturday) is a weekly holiday of the database.
  int GetWeeklyHolidayStatus(long db, CULDAObj* obj, int weekday);
  COLORREF GetMonthColor(int month) const;       // 1 to 12
  COLORREF GetMonthFrameColor(int month) const;  // a darker shade of the month's colour
  COLORREF GetHolidayColor() const;              // the application's holiday colour
  static COLORREF GetAnniversaryColor();

  // The weekly-holiday mask of a database, and its setting (false when it
  // cannot be stored).
  static int32_t ReadWeeklyHolidays(long db, CULDAObj* obj);
  static bool WriteWeeklyHolidays(long db, CULDAObj* obj, int32_t mask);
  // Whether a month's holidays and anniversaries could not be read since the
  // last ask: the colours answered were of what was read, and the month is
  // read again at its next ask.
  bool TakeReadFailure();

 private:
  // Reads the month of date into the day table unless it is there.
  void LoadMonth(long db, CULDAObj* obj, const CPIMTime& date);

  int32_t m_loaded = 0;  // year x 100 + month of the day table; 0 none
  CDateColorInfo m_info;
  DATECOLORENTRY m_days[31];
  long m_db = 0;
  bool m_readFailed = false;
};

// Bit (day - 1) set for each holiday of the month; 0 when the database
// cannot be read.
uint32_t GetHolidayOfMonthBit(long db, CULDAObj* obj, int year, int month);
