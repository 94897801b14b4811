#pragma once
// The one-day window's command numbers, named once: its menu (111), keys and
// picture buttons send them, and OnCommand and CommandState answer them by
// these names.
#include "WinTypes.h"

enum TolvenCommand : UINT {
  // File.
  DayCmd_OtherDatabase = 32773,
  DayCmd_Import = 32775,
  DayCmd_Export = 32809,
  DayCmd_PrintScreen = 32784,
  DayCmd_PrintDay = 32788,
  DayCmd_PrintWeek = 32789,
  DayCmd_PrintMonth = 32790,
  // Edit.
  DayCmd_OpenRemarks = 32776,
  DayCmd_RemoveRemarks = 32777,
  DayCmd_Search = 32808,
  // View.
  DayCmd_PreviousDay = 32778,
  DayCmd_NextDay = 32779,
  DayCmd_Today = 32780,
  DayCmd_ViewBoth = 32781,
  DayCmd_ViewRemarks = 32782,
  DayCmd_ViewActions = 32783,
  DayCmd_DisplayMedium = 32810,
  DayCmd_DisplaySmall = 32811,
  DayCmd_DisplayList = 32806,
  DayCmd_Refresh = 32812,
  // Send: one-day schedules, period schedules, both; by day, week, month.
  DayCmd_SendDayOneDay = 32791,
  DayCmd_SendDayPeriod = 32792,
  DayCmd_SendDayBoth = 32793,
  DayCmd_SendWeekOneDay = 32794,
  DayCmd_SendWeekPeriod = 32795,
  DayCmd_SendWeekBoth = 32796,
  DayCmd_SendMonthOneDay = 32785,
  DayCmd_SendMonthPeriod = 32786,
  DayCmd_SendMonthBoth = 32787,
  // Help and the commands without a menu item.
  DayCmd_Help = 32772,
  DayCmd_HelpKey = 57670,
  DayCmd_Exit = 57665,
};

// The picture buttons above the right column.
enum TolvenButton : int {
  DayButton_Today = 101,
  DayButton_Previous = 102,
  DayButton_Next = 103,
  DayButton_Switch = 104,
};

// The send code (0xPW) of a send command; 0 for another command.
inline int TolvenSendCode(UINT id) {
  switch (id) {
    case DayCmd_SendDayOneDay: return 0x11;
    case DayCmd_SendDayPeriod: return 0x12;
    case DayCmd_SendDayBoth: return 0x13;
    case DayCmd_SendWeekOneDay: return 0x21;
    case DayCmd_SendWeekPeriod: return 0x22;
    case DayCmd_SendWeekBoth: return 0x23;
    case DayCmd_SendMonthOneDay: return 0x31;
    case DayCmd_SendMonthPeriod: return 0x32;
    case DayCmd_SendMonthBoth: return 0x33;
    default: return 0;
  }
}

// Whether a command reads records through the window's database object (a
// print, a send, an import, an export): the period strip's read between
// events, which keeps its place in a folder of that object, ends first.
inline bool TolvenCommandReadsRecords(UINT id) {
  switch (id) {
    case DayCmd_Import: case DayCmd_Export: case DayCmd_PrintDay: case DayCmd_PrintWeek: case DayCmd_PrintMonth:
      return true;
    default:
      return TolvenSendCode(id) != 0;
  }
}
