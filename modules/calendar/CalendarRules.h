#pragma once
// The calendar's plain decisions: which six months are shown and how they
// move inside the years 1901 to 2099, where each month box stands and how it
// is divided, the title, and which send commands the line settings allow.
// Nothing here touches a window or the database.
//
// The six months: the first shown month is day 1 of a month; month k
// (k = 0..5) is that plus k months. The first month is the first month of a
// quarter, or July 2099, the one other value the bounds produce, so the last
// shown month never passes December 2099.
#include "PIMTime.h"

#include <QRect>
#include <QSize>

#include <string>

namespace CalendarRules {

// The first month of month's quarter (1, 4, 7 or 10).
int QuarterFirstMonth(int month);
// Day 1 of the first shown month for a day: its quarter's first month, July
// for October to December 2099.
CPIMTime FirstMonthFor(const CPIMTime& day);
// Day 1 of the month k months after first (k may be negative).
CPIMTime AddMonths(const CPIMTime& first, int k);

// The cell of month box (column, row) in the month area: a multiple of 8
// pixels wide and of 7 high; the rest stays empty at the right and bottom.
QRect GetMonthRect(const QRect& area, int column, int row);
// The button strip and the month area of a client size.
QRect ButtonStrip(const QSize& client);
QRect MonthArea(const QSize& client);

// A move of the six months by n (-12, -3, 3 or 12) from the first shown
// month: the step actually taken (0 when none), and whether the refusal is
// shown (a refused step at the bounds flashes; one already out of the years
// is refused silently).
struct CShift {
  int months = 0;
  bool flash = false;
};
CShift ShiftMonths(const CPIMTime& first, int n);

// Whether a host's date goes to the months at all: the day must exist and
// lie in 1901-01-01..2099-12-31.
bool IsUsableDate(int year, int month, int day);
// GoToDate: true when day lies between day 1 of the first and day 1 of the
// sixth shown month (so the sixth month after its first day is "not shown").
bool IsShownForGoTo(const CPIMTime& first, const CPIMTime& day);
// The typed date's test: its year and month are not before the first shown
// month and before the sixth.
bool IsShownForEntry(const CPIMTime& first, const CPIMTime& day);

// "ｶﾚﾝﾀﾞｰ 1998年4月～9月 - name" or, across a year,
// "ｶﾚﾝﾀﾞｰ 1998年10月～1999年3月 - name" (UTF-8; name UTF-8).
std::string Title(const CPIMTime& first, const std::string& name);

// The line settings: line info (0 none), target and line type.
struct CLine {
  int info = 0;
  int target = 0;
  int type = 0;
};
// 1 when the dated sends (month-day, month/week/weekday) can go over line.
int CanSendDated(const CLine& line);
// true when sending all anniversaries can go over line.
bool CanSendAll(const CLine& line);

// A month box of a size: the caption strip at the left, the weekday header
// over the day rows, and the boxes the two fonts are fitted to (the day
// font to a day cell less a margin on each side, so that neighbouring day
// numbers stand apart).
struct CBoxGeometry {
  QRect caption;
  QRect header;
  QRect days;
  QSize captionFont;
  QSize dayFont;
};
CBoxGeometry BoxGeometry(const QSize& size);

}  // namespace CalendarRules
