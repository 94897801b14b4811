/*
 * Computes where a dragged date range may end, which days need their highlight flipped, and what a
 * release reports. Nothing about the drag is kept between calls: the caller holds anchor and end
 * and passes them in. CanGoRight and CanGoLeft say whether an edge step is allowed, and
 * RightTarget and LeftTarget give the new end. Days are built at 00:00:00 here, so that equal
 * dates compare equal.
 */
#include "DragPick.h"

#include "CalendarRules.h"

#include <algorithm>

namespace DragPick {
namespace {

CPIMTime DayOf(int y, int m, int d) { return CPIMTime(y, m, d, 0, 0, 0); }
// By the count, which has no year limit: the bounds' neighbours lie outside.
CPIMTime NextDay(const CPIMTime& d) { return d + CPIMTimeSpan(1, 0, 0, 0); }
CPIMTime PrevDay(const CPIMTime& d) { return d - CPIMTimeSpan(1, 0, 0, 0); }

const CPIMTime& Lowest() {
  static const CPIMTime day = DayOf(1901, 1, 1);
  return day;
}
const CPIMTime& Highest() {
  static const CPIMTime day = DayOf(2099, 12, 31);
  return day;
}

int32_t Number(const CPIMTime& d) { return d.GetYear() * 10000 + d.GetMonth() * 100 + d.GetDay(); }

}  // namespace

// Months are counted from year 0, so a year change needs no special case: 1998-11-30 plus 3 gives
// index 23989, which is year 1999, month 2, and the day drops to 28.
CPIMTime AddMonthsToDay(const CPIMTime& day, int months) {
  const int index = day.GetYear() * 12 + (day.GetMonth() - 1) + months;
  const int y = index / 12, m = index % 12 + 1;
  return DayOf(y, m, std::min(day.GetDay(), CPIMTime::GetDaysInMonth(y, m)));
}

bool CanGoRight(const CPIMTime& anchor, const CPIMTime& end) {
  if (end < PrevDay(AddMonthsToDay(anchor, 12))) return true;
  return anchor.GetYear() == 2099 && end < Highest();
}

CPIMTime RightTarget(const CPIMTime& anchor, const CPIMTime& end) {
  CPIMTime t = AddMonthsToDay(end, 3);
  const CPIMTime limit = AddMonthsToDay(anchor, 12);
  // With anchor 1998-05-20 and end 1999-03-15 the step lands on 1999-06-15, past the limit
  // 1999-05-20, so the end becomes 1999-05-19.
  if (t >= limit) t = PrevDay(limit);
  return std::min(t, Highest());
}

bool CanGoLeft(const CPIMTime& anchor, const CPIMTime& end) {
  if (end > NextDay(AddMonthsToDay(anchor, -12))) return true;
  return anchor.GetYear() == 1901 && end > Lowest();
}

CPIMTime LeftTarget(const CPIMTime& anchor, const CPIMTime& end) {
  CPIMTime t = AddMonthsToDay(end, -3);
  const CPIMTime limit = AddMonthsToDay(anchor, -12);
  if (t <= limit) t = NextDay(limit);
  return std::max(t, Lowest());
}

CPIMTime ClampHit(const CPIMTime& anchor, const CPIMTime& day) {
  const CPIMTime ahead = AddMonthsToDay(anchor, 12);
  const CPIMTime behind = AddMonthsToDay(anchor, -12);
  if (day >= ahead && anchor.GetYear() < 2099) return PrevDay(ahead);
  if (day <= behind && anchor.GetYear() > 1901) return NextDay(behind);
  return day;
}

// Only days whose state changes are returned, and the anchor lies in both ranges, so it is never
// among them. Anchor the 10th, end moved from the 12th to the 8th: runs 8-9 and 11-12.
std::vector<CRun> HighlightRuns(const CPIMTime& first, const CPIMTime& anchor, const CPIMTime& oldEnd,
                                const CPIMTime& newEnd) {
  const CPIMTime oldFrom = std::min(anchor, oldEnd), oldTo = std::max(anchor, oldEnd);
  const CPIMTime newFrom = std::min(anchor, newEnd), newTo = std::max(anchor, newEnd);
  std::vector<CRun> runs;
  for (int box = 0; box < 6; ++box) {
    const CPIMTime month = CalendarRules::AddMonths(first, box);
    const int y = month.GetYear(), m = month.GetMonth();
    const int days = CPIMTime::GetDaysInMonth(y, m);
    int runStart = 0;
    // The extra pass at days + 1 counts as unchanged and closes a run that reaches the month's
    // last day.
    for (int d = 1; d <= days + 1; ++d) {
      bool differs = false;
      if (d <= days) {
        const CPIMTime day = DayOf(y, m, d);
        const bool wasIn = day >= oldFrom && day <= oldTo;
        const bool isIn = day >= newFrom && day <= newTo;
        differs = wasIn != isIn;
      }
      if (differs && runStart == 0) runStart = d;
      if (!differs && runStart != 0) {
        runs.push_back({box, DayOf(y, m, runStart), DayOf(y, m, d - 1)});
        runStart = 0;
      }
    }
  }
  return runs;
}

CReport Release(bool hasAnchor, const CPIMTime& anchor, const CPIMTime& end, bool captionPressed,
                const CPIMTime& caption) {
  CReport report;
  // The caption is tested first because an anchor from an earlier pick may still be set. April
  // 1998 reports 19980401 to 19980430.
  if (captionPressed) {
    report.kind = CReport::Range;
    report.start = Number(DayOf(caption.GetYear(), caption.GetMonth(), 1));
    report.end = Number(DayOf(caption.GetYear(), caption.GetMonth(), caption.GetDaysInMonth()));
    return report;
  }
  if (!hasAnchor) return report;
  if (anchor == end) {
    report.kind = CReport::Day;
    report.day = anchor;
    return report;
  }
  report.kind = CReport::Range;
  report.start = Number(std::min(anchor, end));
  report.end = Number(std::max(anchor, end));
  return report;
}

}  // namespace DragPick
