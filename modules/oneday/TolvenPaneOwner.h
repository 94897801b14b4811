#pragma once
// What the one-day view's panes (the period strip, the entry list, the
// remarks pane and the action pane) tell the view that holds them. Each pane
// is made with one of these; the view implements it and turns the requests
// into host calls. Errors are not reported here: a pane shows its own boxes,
// inside the host's modal-state bracket of the wrapper it was given.
//
// What the view hands each pane (each is made with the view's database id,
// database object, host wrapper and this owner, then Create(rect, view, id)):
// - the day: ChangeDate(day) on every pane (or MsgId[4] with a CPIMTime*),
//   Refresh(db, day) for the refresh command;
// - change notices and the panes' own writes: ApplyChanges(kind, list) on
//   the strip and the entry list for every folder but 0x300C, and on the
//   remarks and action panes (each takes what concerns it);
// - the secret mode: SetSecretMode(mode) on the strip, the entry list and
//   the action pane, SetDisplayMode(-1) on the remarks pane (it asks the
//   host itself); the time display: Rearrange() on the entry list;
// - the remarks display mode ("1DayMode"): SetDisplayMode(mode); the menu's
//   open and remove: OpenSelected(), RemoveSelected();
// - the entry list's GetDayData() feeds the time bar.
#include <cstdint>
#include <vector>

class CPIMTime;
class CSelectTips;

class ITolvenPaneOwner {
 public:
  virtual ~ITolvenPaneOwner() = default;

  // A new record asked for. folder: 0x3005 a one-day schedule on start's
  // day, 0x3004 a period schedule on start's day, 0x300C an action item on
  // the shown day, 0 a time range of the time bar (end null: no end).
  virtual void PaneNewRecord(int32_t folder, const CPIMTime& start, const CPIMTime* end) = 0;
  // Records to open, one window each: kinds[i] is the kind of ids[i]
  // (0 for a record that could not be read, which the view passes over).
  virtual void PaneOpenRecords(const std::vector<uint16_t>& kinds, const CSelectTips& ids) = 0;
  // The pane wrote these records of folder (links added, an item ticked);
  // the view hands them to the panes that show that folder as changed.
  virtual void PaneRecordsChanged(int32_t folder, const CSelectTips& ids) = 0;
};
