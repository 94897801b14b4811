/*
 * Holds the calendar's arithmetic as functions without state: the caller passes dates, sizes or
 * line settings and acts on the answer. For a move, ShiftMonths only decides the step and
 * AddMonths then applies it to the first month.
 */
#include "CalendarRules.h"

#include "DatabaseTitle.h"
#include "HostDate.h"

#include <algorithm>
#include <cstdlib>

namespace CalendarRules {

// May: 5 % 3 = 2, so 5 + 1 - 2 = 4. June is a multiple of 3, so 6 - 2 = 4 as well.
int QuarterFirstMonth(int month) { return month % 3 != 0 ? month + 1 - month % 3 : month - 2; }

CPIMTime FirstMonthFor(const CPIMTime& day) {
  int q = QuarterFirstMonth(day.GetMonth());
  // Starting in October 2099 would put the sixth month in March 2100.
  if (day.GetYear() == 2099 && day.GetMonth() >= 10) q = 7;
  return CPIMTime(day.GetYear(), q, 1, 0, 0, 0);
}

CPIMTime AddMonths(const CPIMTime& first, int k) {
  // Months are counted from zero so that division splits them again: October 1998 plus 5 is 1998 *
  // 12 + 9 + 5 = 23990, which gives year 1999 and remainder 2, March.
  const int index = first.GetYear() * 12 + (first.GetMonth() - 1) + k;
  return CPIMTime(index / 12, index % 12 + 1, 1, 0, 0, 0);
}

QRect GetMonthRect(const QRect& area, int column, int row) {
  // The area's right and bottom are exclusive edges, as the client
  // rectangle's are.
  const int left = area.left(), top = area.top();
  const int right = area.left() + area.width(), bottom = area.top() + area.height();
  int h = (bottom - top) / 3;
  // Whole multiples let BoxGeometry divide the box without a remainder. A client of 150 x 175 has
  // an area of 130 x 155 and boxes of 64 x 49.
  h -= h % 7;
  int w = (right - left) / 2;
  w -= w % 8;
  return QRect(left + column * w, top + row * h, w, h);
}

// QRect takes both corners as inside, hence the - 1: a client 150 wide gives columns 0 to 139, a
// width of 140.
QRect ButtonStrip(const QSize& client) { return QRect(QPoint(0, 1), QPoint(client.width() - 10 - 1, 16 - 1)); }

QRect MonthArea(const QSize& client) {
  return QRect(10, 19, client.width() - 10 - 10, client.height() - 1 - 19);
}

CShift ShiftMonths(const CPIMTime& first, int n) {
  const int y = first.GetYear(), m = first.GetMonth();
  if (!((n > 0 && y <= 2099) || (n < 0 && y >= 1901))) return {};
  // A step that would reach 1900 is cut short or refused: a year back from April 1901 becomes 1 -
  // 4 = -3, to January, while from January it flashes.
  if (y == 1901 && n < 0 && m - std::abs(n) < 1) {
    if (n == -12 && m != 1) return {1 - m, false};
    return {0, true};
  }
  if (y >= 2098 && n > 0) {
    if (y == 2099 && m < 7) return {7 - m, false};
    // A full year from October 2098 would end in October 2099, too late for six months, so 9
    // months lead to July 2099.
    if (y == 2098 && m == 10 && n == 12) return {9, false};
    if (y == 2098) return {n, false};
    return {0, true};
  }
  return {n, false};
}

bool IsUsableDate(int year, int month, int day) { return HostEventDay(year, month, day).has_value(); }

bool IsShownForGoTo(const CPIMTime& first, const CPIMTime& day) {
  return day >= first && day <= AddMonths(first, 5);
}

bool IsShownForEntry(const CPIMTime& first, const CPIMTime& day) {
  const int at = day.GetYear() * 12 + day.GetMonth();
  const int from = first.GetYear() * 12 + first.GetMonth();
  return at >= from && at < from + 5;
}

std::string Title(const CPIMTime& first, const std::string& name) {
  const CPIMTime last = AddMonths(first, 5);
  char text[128];
  if (first.GetYear() == last.GetYear())
    std::snprintf(text, sizeof text, "ｶﾚﾝﾀﾞｰ %d年%d月～%d月", first.GetYear(), first.GetMonth(), last.GetMonth());
  else
    std::snprintf(text, sizeof text, "ｶﾚﾝﾀﾞｰ %d年%d月～%d年%d月", first.GetYear(), first.GetMonth(),
                  last.GetYear(), last.GetMonth());
  return DatabaseWindowTitle(text, name);
}

int CanSendDated(const CLine& line) {
  const int t = line.target, l = line.type;
  if (line.info == 0 || t > 4) return 0;
  switch (t) {
    case 0:
      return l == 1 || l == 3;
    case 2:
      return l == 1;
    case 4:
      return l == 2 || l == 3;
    case 1:
    case 3:
      return l >= 1 && l <= 3;
    default:
      return 0;
  }
}

bool CanSendAll(const CLine& line) { return line.info != 0 && line.target == 3 && line.type >= 1 && line.type <= 3; }

// A box of 136 x 126 has a caption 17 wide, a header 18 high and days of 119 x 108. A day cell is
// then 17 wide, its gap 2, and the day font is fitted to 13 x 18.
CBoxGeometry BoxGeometry(const QSize& size) {
  const int w = size.width(), h = size.height();
  CBoxGeometry g;
  g.caption = QRect(0, 0, w / 8, h);
  g.header = QRect(w / 8, 0, w - w / 8, h / 7);
  g.days = QRect(w / 8, h / 7, w - w / 8, h - h / 7);
  const int s = std::min(h / 3, w / 8);
  g.captionFont = QSize(s, s);
  // A day number keeps clear of its neighbours: it is fitted to the
  // narrowest day cell less a sixth of it on each side (two pixels at the
  // least), so that "10" and "11" never read as "1011".
  const int cell = g.days.width() / 7;
  const int gap = std::max(2, cell / 6);
  // The lower limit of 1 keeps the width positive in a box too narrow for its margins.
  g.dayFont = QSize(std::max(cell - 2 * gap, 1), std::min(g.header.height(), g.days.height() / 6));
  return g;
}

}  // namespace CalendarRules
