#pragma once
// The time bar's geometry: a vertical strip of one day, the hours from top
// to bottom, showing a window of hours (8 to 20 by default) that the wheel
// scrolls within 0 to 24. The left part holds the hour labels, the right
// part the entries: each timed one-day entry is a block from its start to
// its end, side by side with the entries it overlaps; an entry without an
// end time is a block of one slot. The window's own entry (the current
// tip) is drawn across the whole entry column in its own colour, over the
// others. Dates only and secret entries (in secret mode 1) are not shown.
//
// The mouse picks whole slots of 30 minutes: a press and release in one slot
// picks a start; a drag picks the range of the slots it covered.
#include "WinTypes.h"

#include "PIMTime.h"

#include <QRect>

#include <cstdint>
#include <vector>

struct CTimeBarEntry {
  int32_t tipID = 0;
  int startMinute = 0;  // minutes of the day
  int endMinute = -1;   // -1: no end time
  COLORREF color = 0;
  bool secret = false;
};

struct CTimeBarBlock {
  QRect rect;
  COLORREF color = 0;
  int32_t tipID = 0;
  bool current = false;
};

class CTimeBarLayout {
 public:
  static constexpr int kSlotMinutes = 30;
  static constexpr int kLabelWidth = 14;

  // Shows the hours first to last (0..24, first < last) in height pixels.
  void SetTimeRange(int firstHour, int lastHour);
  void SetSize(int width, int height);
  // Moves the shown window by hours (clamped to the day); true when it moved.
  bool Scroll(int hours);
  int FirstHour() const { return m_first; }
  int LastHour() const { return m_last; }

  double PixelsPerMinute() const;
  int YOfMinute(int minute) const;
  // The minute at y, clamped to the day.
  int MinuteAt(int y) const;
  // The start of the slot at y.
  int SlotAt(int y) const;
  QRect EntryColumn() const;

  // The blocks to draw: the shown entries (without the current tip's own
  // record, and without secret ones when secretMode is 1), then the current
  // tip, when it has a start.
  std::vector<CTimeBarBlock> Blocks(const std::vector<CTimeBarEntry>& entries, int secretMode,
                                    const CTimeBarEntry* current) const;
  // For tests: how many times Blocks has looked at an entry it places (its
  // span read, the entry moved or held in a lane) since the layout was made,
  // however its walks are written: their cost.
  size_t EntryLooks() const { return m_entryLooks; }

 private:
  int m_first = 8;
  int m_last = 20;
  int m_width = 30;
  int m_height = 122;
  mutable size_t m_entryLooks = 0;
};
