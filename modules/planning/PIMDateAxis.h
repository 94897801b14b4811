#pragma once
// CPIMDateAxis: the horizontal date axis that the plan pane and the picture
// pane both draw their pages on. One cell is a day (day and week scales) or
// a month (wide and narrow month scales); the anchor (a date and the x of
// its cell's left edge) together with the base width and the ruler width W
// decides the visible range. Every change ends in UpdateRange, which clamps
// the range to 1901-01-01 .. 2099-12-31 and hands the new axis to whoever
// installed the range callback (the pane, which passes it to its pages).
//
// Invariants after UpdateRange (W and base width positive): the start offset
// (x of the range start's cell) lies in (-base width, 0], except at the
// upper bound, where the last cell ends at the ruler's right edge; in the
// month scales the base width is at least W / 12, so at most 12 months show.
// While W or the base width is not positive nothing is recomputed: a window
// before its first layout, or a damaged setting, never divides by zero.
//
// All x values are relative to the left edge of the pages (the pointer area).
#include "PIMTime.h"

#include <cstdint>
#include <functional>

class CULDAObj;

// The axis as one pane hands it to the other (the picture pane follows the
// plan pane through the main frame).
struct CPIMAxisRecord {
  int dateScale = 0;
  int baseWidth = 0;
  int startOffset = 0;
  CPIMTime rangeStart;
  CPIMTime rangeEnd;
  CPIMTime currentDate;
};

class CPIMDateAxis {
 public:
  // Date scales; bit 0x10000 marks the day-cell scales, 0x20000 the month-cell ones.
  static constexpr int kDay = 0x10001;
  static constexpr int kWeek = 0x10002;
  static constexpr int kWideMonth = 0x20001;
  static constexpr int kNarrowMonth = 0x20002;
  static constexpr int kDayCells = 0x10000;
  static constexpr int kMonthCells = 0x20000;

  CPIMDateAxis();

  // Called at the end of every UpdateRange that recomputed the range.
  void SetRangeCallback(std::function<void(const CPIMDateAxis&)> callback) { m_onRange = std::move(callback); }

  // ---- state
  void SetRulerWidth(int width) { m_ruler = width; }
  int RulerWidth() const { return m_ruler; }
  int DateScale() const { return m_scale; }
  bool DayCells() const { return (m_scale & kDayCells) != 0; }
  int BaseWidth() const { return m_base; }
  int StartOffset() const { return m_offset; }
  int AnchorX() const { return m_anchorX; }
  const CPIMTime& AnchorDay() const { return m_anchor; }
  const CPIMTime& RangeStart() const { return m_start; }
  const CPIMTime& RangeEnd() const { return m_end; }
  const CPIMTime& CurrentDate() const { return m_current; }
  void SetCurrentDate(const CPIMTime& date) { m_current = DateOnly(date); }
  // Sets the raw state (a pane's own start, and tests); no recompute.
  void SetState(int dateScale, int baseWidth, const CPIMTime& anchor, int anchorX);
  void SetAnchorX(int x) { m_anchorX = x; }
  // A zoom drag keeps its anchor date when the range meets a bound.
  void SetKeepAnchor(bool keep) { m_keepAnchor = keep; }
  // The left edge of the view becomes the anchor (every gliding step starts there).
  void AnchorAtRangeStart();

  // ---- operations
  void UpdateRange();
  int DateToX(const CPIMTime& date) const;
  // The date under x (x relative to the pages' left edge).
  CPIMTime XToDate(int x) const;
  void AnchorDate(const CPIMTime& date, bool centre);
  void MoveAnchorDays(int n);
  void MoveAnchorMonths(int n);
  // True when the anchor moved (and the range was recomputed).
  bool SnapToCell();
  void JumpYear(bool back) { MoveAnchorMonths(back ? -12 : 12); }
  // False (nothing changes) for a range whose end is before its start.
  bool FitRange(const CPIMTime& start, const CPIMTime& end);
  // False when the step changed nothing (at the day scale's widest or the
  // narrow month scale's narrowest width): the range is not recomputed.
  bool ZoomStep(int speed);
  void ResetDateScale();
  void SyncDateScale(const CPIMAxisRecord& record);
  CPIMAxisRecord Record() const;

  // ---- settings (section "PlanningFrame"): the five scale keys. A damaged
  // or missing set gives the defaults (day scale, base width 0, today).
  void Restore(CULDAObj& obj, int32_t db, const CPIMTime& today);
  void Store(CULDAObj& obj, int32_t db) const;

  // The range of base widths a scale allows (the wide month's upper end
  // depends on the anchor's month); false for an unknown scale.
  bool WidthRange(int dateScale, int* lowest, int* highest) const;

  static CPIMTime DateOnly(const CPIMTime& t);
  static CPIMTime FirstOfMonth(const CPIMTime& t);
  static CPIMTime Date(int year, int month, int day);

 private:
  CPIMTime m_anchor;
  CPIMTime m_start;
  CPIMTime m_end;
  CPIMTime m_current;
  int m_scale = kDay;
  int m_base = 0;
  int m_offset = 0;
  int m_anchorX = 0;
  int m_ruler = 0;
  bool m_keepAnchor = false;
  std::function<void(const CPIMDateAxis&)> m_onRange;
};
