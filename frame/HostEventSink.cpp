/*
 * Turns a host event into a call of the matching virtual handler, unpacking its arguments by
 * position. Query close is the one event that splits in two, by its first argument.
 */
#include "HostEventSink.h"

#include "HostIds.h"

void CHostEventSink::DispatchHostEvent(const CHostEvent& e) {
  const int32_t* a = e.args;
  switch (e.id) {
    case HostEvent_TimeModeChange: OnTimeModeChange(); break;
    case HostEvent_StartDayChange: OnStartDayChange(); break;
    case HostEvent_HolidayChange: OnHolidayChange(); break;
    case HostEvent_DateChange: OnDateChange(a[0], a[1], a[2], a[3]); break;
    case HostEvent_DateRangeChange: OnDateRangeChange(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case HostEvent_QueryClose:
      // Any value other than kQueryCloseAsk closes the window. When asking, the handler runs even
      // if no result pointer was given; a window the person keeps stores 0.
      if (a[0] == kQueryCloseAsk) {
        const bool mayClose = OnQueryCloseAsk();
        if (e.result) *e.result = mayClose ? 1 : 0;
      } else {
        OnQueryClose();
      }
      break;
    case HostEvent_SecretModeChange: OnSecretModeChange(); break;
    case HostEvent_BoxChange: OnBoxChange(a[0], a[1]); break;
    case HostEvent_ActivateSubDialog: OnActivateSubDialog(a[0], e.result); break;
    case HostEvent_Restart: OnRestart(); break;
    case HostEvent_UIChangeState: OnUIChangeState(a[0]); break;
    case HostEvent_Refresh: OnRefresh(); break;
    default: break;
  }
}
