#pragma once
// The receiving side of the host's events: a module window derives from
// CHostEventSink and overrides the events it asked for in its mask. The
// window's wrapper hands each event to its sink (by default the wrapper's
// parent, when that parent is a sink).
#include "HostControl.h"

class CHostEventSink {
 public:
  virtual ~CHostEventSink() = default;

  // Calls the handler for event.id; an unknown id is ignored.
  void DispatchHostEvent(const CHostEvent& event);

  virtual void OnTimeModeChange() {}
  virtual void OnStartDayChange() {}
  virtual void OnHolidayChange() {}
  virtual void OnDateChange(int32_t /*year*/, int32_t /*month*/, int32_t /*day*/, int32_t /*mode*/) {}
  virtual void OnDateRangeChange(int32_t /*year1*/, int32_t /*month1*/, int32_t /*day1*/,
                                 int32_t /*year2*/, int32_t /*month2*/, int32_t /*day2*/) {}
  // The quit's closing step (kQueryCloseNow): the window closes without
  // asking.
  virtual void OnQueryClose() {}
  // The quit's asking step (kQueryCloseAsk, HostIds.h): a window with unsaved
  // changes asks about them as its close command does, without closing yet.
  // False when the person keeps the window (and with it the suite).
  virtual bool OnQueryCloseAsk() { return true; }
  virtual void OnSecretModeChange() {}
  virtual void OnBoxChange(int32_t /*code*/, int32_t /*boxId*/) {}
  // Store 1 in *found when this window shows that dialog (and brought it to
  // the front), else 0.
  virtual void OnActivateSubDialog(int32_t /*dialogType*/, int32_t* found) {
    if (found) *found = 0;
  }
  virtual void OnRestart() {}
  virtual void OnUIChangeState(int32_t /*state*/) {}
  virtual void OnRefresh() {}
};
