#pragma once
// What a planner row asks of the page that holds it: typed calls in place
// of the registered messages, whose numbers mean other things in other
// modules. The plan page and the period page implement it.
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>

class CPIMPlanner;
class QMouseEvent;
class QWheelEvent;

class IPIMPlannerPage {
 public:
  virtual ~IPIMPlannerPage() = default;
  // A drag starts, or Shift froze (horizontal false) or released the
  // horizontal motion; kind is the dragged item's kind.
  virtual void DragStarted(CPIMPlanner* row, bool horizontal, bool vertical, int kind) = 0;
  // A new record is asked for over start..end: period rows give folder
  // 0x3004 and row 0, other rows their folder and the target row + 1.
  virtual void NewRecordRequested(CPIMPlanner* row, const CPIMTime& start, const CPIMTime& end, int32_t folder,
                                  int targetRowPlusOne) = 0;
  // Open a record: window kind 17 plan, 19 milestone, 20 detail plan, 7 schedule.
  virtual void OpenRequested(CPIMPlanner* row, int windowKind, const CSelectTips& ids) = 0;
  // The row cancelled (Escape, a refused press, focus lost mid-drag).
  virtual void EscapePressed(CPIMPlanner* row) = 0;
  // Every mouse and wheel message of the row, its point mapped into the page.
  virtual void RowMouse(CPIMPlanner* row, const QMouseEvent& event) = 0;
  virtual void RowWheel(CPIMPlanner* row, const QWheelEvent& event) = 0;
};
