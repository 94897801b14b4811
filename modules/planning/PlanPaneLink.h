#pragma once
// What the plan pane's pages ask of the pane that holds them: typed calls
// in place of the registered messages, so that a request always reaches
// the pane of its own window (never whichever window happens to be active).
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>

class IPlanPaneLink {
 public:
  virtual ~IPlanPaneLink() = default;
  // A new record: folder 0x3004 start..end (end 0: one day), 0x3005 one day,
  // 0x3000 a plan, any other folder a detail plan of parent.
  virtual bool NewRecord(int32_t folder, const CPIMTime& start, const CPIMTime& end, int32_t parent,
                         int createFlag) = 0;
  // Open a record's window of kind (7 schedule, 17 plan, 19 milestone, 20
  // detail plan). A record another program removed is told in a box, opens
  // nothing and leaves the pages, as after a delete made here.
  virtual bool OpenRecord(int kind, const CSelectTips& ids) = 0;
  // A day was picked on a page.
  virtual void DayPicked(const CPIMTime& day) = 0;
  // Records of folder moved to other dates (ids null: everything).
  virtual void RecordsMoved(int32_t folder, const CSelectTips* ids) = 0;
  // A page starts an item drag (the pane scrolls at its edges meanwhile).
  virtual void ItemDragStarted(bool horizontal, bool vertical, int kind) = 0;
  // The page's item drag ended without its release (Escape, the focus lost,
  // a refused press): the pane ends its gesture and stops scrolling.
  virtual void ItemDragCancelled() = 0;
  // The page needs the pane repainted (after a draw-mode change).
  virtual void PageChanged() = 0;
};
