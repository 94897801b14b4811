#pragma once
// Picking dates with the mouse in the six months, as decisions without a
// window.
//
// States: idle -> a press on a day (anchor = end = that day, dragging) ->
// moves (the end follows the pointer; past the view's left or right edge it
// steps by three months while the months scroll) -> release (a day or a
// range is reported, every highlight cleared) -> idle. Or: idle -> a press on
// a caption strip -> release (the whole month is reported) -> idle. A press
// anywhere else keeps the last anchor and end; before any day was ever
// pressed there is nothing to report.
//
// The range never spans 12 months or more: the end stays within anchor +- 12
// months -+ 1 day, except that an anchor in 2099 (1901) may run forward
// (back) to the last (first) day of the years the calendar shows; no end ever
// leaves 1901-01-01..2099-12-31.
#include "PIMTime.h"

#include <cstdint>
#include <vector>

namespace DragPick {

// The day months later (the day clamped to the new month's end).
CPIMTime AddMonthsToDay(const CPIMTime& day, int months);

// Past the right edge: whether the end may move on, and where to.
bool CanGoRight(const CPIMTime& anchor, const CPIMTime& end);
CPIMTime RightTarget(const CPIMTime& anchor, const CPIMTime& end);
// Past the left edge: the mirror image.
bool CanGoLeft(const CPIMTime& anchor, const CPIMTime& end);
CPIMTime LeftTarget(const CPIMTime& anchor, const CPIMTime& end);
// A day under the pointer, clamped to the range's limit.
CPIMTime ClampHit(const CPIMTime& anchor, const CPIMTime& day);

// A run of days of box `box` (0..5) whose inversion changes.
struct CRun {
  int box = 0;
  CPIMTime from;
  CPIMTime to;
};
// The runs that turn the highlight of anchor..oldEnd into anchor..newEnd in
// the six months from first.
std::vector<CRun> HighlightRuns(const CPIMTime& first, const CPIMTime& anchor, const CPIMTime& oldEnd,
                                const CPIMTime& newEnd);

// What a release reports.
struct CReport {
  enum Kind { None, Day, Range } kind = None;
  CPIMTime day;        // for Day
  int32_t start = 0;   // for Range: yyyymmdd
  int32_t end = 0;
};
// caption: the pressed caption's month (day 1) when captionPressed.
CReport Release(bool hasAnchor, const CPIMTime& anchor, const CPIMTime& end, bool captionPressed,
                const CPIMTime& caption);

}  // namespace DragPick
