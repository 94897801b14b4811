#pragma once
// The host control's dispatch ids, the event-mask bits and the window kinds.
// Every module window and the host itself speak in these numbers, so they live
// in one place.

#include <cstdint>

// Properties.
enum HostProp : int32_t {
  HostProp_WindowKind = 1,
  HostProp_ParentRecord = 2,
  HostProp_CreateFlag = 3,
  HostProp_StartDate = 5,
  HostProp_EndDate = 6,
  HostProp_StartTime = 7,
  HostProp_EndTime = 8,
  HostProp_SearchKinds = 9,
  HostProp_DocumentPath = 10,
  HostProp_RecordId = 11,
  HostProp_DatabaseId = 14,
  HostProp_OwnerWindow = 15,
  HostProp_WindowLeft = 16,
  HostProp_WindowTop = 17,
  HostProp_WindowWidth = 18,
  HostProp_WindowHeight = 19,
};

// Methods.
enum HostMethod : int32_t {
  HostMethod_NewRecordWindow = 20,
  HostMethod_OpenWindow = 21,
  HostMethod_OpenListWindow = 22,
  HostMethod_SendToOrganizer = 23,
  HostMethod_WindowClosed = 25,
  HostMethod_SetNotifyMask = 26,
  HostMethod_SelectDate = 27,
  HostMethod_SelectDateRange = 28,
  HostMethod_Notify = 29,
  HostMethod_GetDatabaseList = 30,
  HostMethod_NotifyBox = 31,
  HostMethod_ActivateSubDialog = 32,
  HostMethod_Activated = 40,
  HostMethod_GetSecretMode = 41,
  HostMethod_ShowCalendarSettings = 45,
  HostMethod_ChangeUIState = 46,
};

// Events.
enum HostEvent : int32_t {
  HostEvent_TimeModeChange = 2,
  HostEvent_StartDayChange = 3,
  HostEvent_HolidayChange = 4,
  HostEvent_DateChange = 5,
  HostEvent_DateRangeChange = 6,
  HostEvent_QueryClose = 7,
  HostEvent_SecretModeChange = 8,
  HostEvent_BoxChange = 9,
  HostEvent_ActivateSubDialog = 10,
  HostEvent_Restart = 12,
  HostEvent_UIChangeState = 14,
  HostEvent_Refresh = 16,
};

// The first argument of HostEvent_QueryClose. The suite's quit asks every
// window in two steps: first kQueryCloseAsk, where a window with unsaved
// changes asks the person about them as its close command does (stores them
// on yes, lets them go on no) and stores 0 in the event's result when the
// person keeps it (cancel, or a store that did not go through); then, only
// when no window was kept, kQueryCloseNow, where every window closes through
// its own path without asking again.
constexpr int32_t kQueryCloseNow = 0;
constexpr int32_t kQueryCloseAsk = 1;

// The bit of the event mask that asks for an event; 0 for an unknown event.
// Bit 0x0400 is asked for by some windows but carries no event.
constexpr int32_t HostEventMaskBit(int32_t eventId) {
  switch (eventId) {
    case HostEvent_DateChange: return 0x0001;
    case HostEvent_TimeModeChange: return 0x0004;
    case HostEvent_StartDayChange: return 0x0008;
    case HostEvent_HolidayChange: return 0x0010;
    case HostEvent_DateRangeChange: return 0x0020;
    case HostEvent_SecretModeChange: return 0x0040;
    case HostEvent_BoxChange: return 0x0080;
    case HostEvent_QueryClose: return 0x0100;
    case HostEvent_ActivateSubDialog: return 0x0200;
    case HostEvent_Restart: return 0x0800;
    case HostEvent_UIChangeState: return 0x2000;
    case HostEvent_Refresh: return 0x8000;
    default: return 0;
  }
}

// Window kinds: how a window names itself and asks for another.
enum WindowKind : int32_t {
  WindowKind_None = 0,
  WindowKind_OneDay = 1,
  WindowKind_Planning = 2,
  WindowKind_Board = 3,
  WindowKind_Calendar = 4,
  WindowKind_ScheduleEntry = 7,
  WindowKind_ScheduleList = 8,
  WindowKind_ActionItem = 9,
  WindowKind_ActionList = 10,
  WindowKind_AddressCard = 11,
  WindowKind_AddressList = 12,
  WindowKind_Memo = 13,
  WindowKind_MemoList = 14,
  WindowKind_Cabinet = 15,
  WindowKind_FileBoxList = 16,
  WindowKind_Plan = 17,
  WindowKind_PlanList = 18,
  WindowKind_Milestone = 19,
  WindowKind_DetailPlan = 20,
  WindowKind_DocumentList = 21,
  WindowKind_Search = 23,
  WindowKind_Alarm = 24,
  WindowKind_Launcher = 26,
  WindowKind_DupCheck = 33,
};

// Results of the three open methods.
constexpr int32_t kHostOpenStop = 0;       // a caller opening one window per record stops
constexpr int32_t kHostOpenDone = 1;
constexpr int32_t kHostOpenNotOpened = 2;  // the caller shows box 2003

// The UI library's box for "the window could not be opened".
constexpr int kBoxWindowNotOpened = 2003;
