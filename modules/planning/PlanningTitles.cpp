/*
 * Builds a pane's title from a prefix and a date range, leaving out of the second part the year,
 * month or week it shares with the first. RangeTitle picks the wording by date scale and, on the
 * week scale, numbers both ends with WeekOfMonth.
 */
#include "PlanningTitles.h"

#include "CodePage.h"

namespace {

QString Weekday(const CPIMTime& t) { return FromCp932(t.Format("%PIMDAYOFWEEK")); }
QString LongDate(const CPIMTime& t) { return FromCp932(t.Format("%#PIMDATE")); }

}  // namespace

int WeekOfMonth(const CPIMTime& date, int firstWeekday) {
  const CPIMTime first(date.GetYear(), date.GetMonth(), 1, 0, 0, 0);
  // Days of the first week that lie before the 1st, 0 to 6. With the 1st on a Wednesday (4) and
  // weeks from Monday (2) it is 2, so the 5th gives (5 + 2 - 1) / 7 + 1 = 1 and the 6th gives 2.
  int offset = first.GetDayOfWeek() - firstWeekday;
  if (offset < 0) offset += 7;
  return (date.GetDay() + offset - 1) / 7 + 1;
}

QString RangeTitle(const QString& prefix, int dateScale, const CPIMTime& s, const CPIMTime& e, int firstWeekday) {
  const QString head = prefix + QStringLiteral(" - ");
  const bool sameYear = s.GetYear() == e.GetYear();
  const bool sameMonth = sameYear && s.GetMonth() == e.GetMonth();
  if (dateScale == 0x10001) {
    if (!sameYear) return head + LongDate(s) + QStringLiteral("～") + LongDate(e);
    const QString from = QStringLiteral("%1年%2月%3日(%4)").arg(s.GetYear()).arg(s.GetMonth()).arg(s.GetDay()).arg(Weekday(s));
    if (!sameMonth)
      return head + from + QStringLiteral("～%1月%2日(%3)").arg(e.GetMonth()).arg(e.GetDay()).arg(Weekday(e));
    return head + from + QStringLiteral("～%1日(%2)").arg(e.GetDay()).arg(Weekday(e));
  }
  if (dateScale == 0x10002) {
    const int ws = WeekOfMonth(s, firstWeekday);
    const int we = WeekOfMonth(e, firstWeekday);
    const QString from = QStringLiteral("%1年%2月第%3週").arg(s.GetYear()).arg(s.GetMonth()).arg(ws);
    if (!sameYear) return head + from + QStringLiteral("～%1年%2月第%3週").arg(e.GetYear()).arg(e.GetMonth()).arg(we);
    if (!sameMonth) return head + from + QStringLiteral("～%1月第%2週").arg(e.GetMonth()).arg(we);
    if (ws != we) return head + from + QStringLiteral("～第%1週").arg(we);
    return head + from;
  }
  const QString from = QStringLiteral("%1年%2月").arg(s.GetYear()).arg(s.GetMonth());
  if (!sameYear) return head + from + QStringLiteral("～%1年%2月").arg(e.GetYear()).arg(e.GetMonth());
  if (!sameMonth) return head + from + QStringLiteral("～%1月").arg(e.GetMonth());
  return head + from;
}
