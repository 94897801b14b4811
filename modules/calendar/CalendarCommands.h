#pragma once
// The calendar's command numbers, named once: the menu, the keys and the
// picture buttons send them, and the view answers them by these names.
#include "WinTypes.h"

enum CalendarCommand : UINT {
  CalCmd_Back3Months = 57722,
  CalCmd_Forward3Months = 57723,
  CalCmd_Back1Year = 57724,
  CalCmd_Forward1Year = 57725,
  CalCmd_DateEntry = 32786,
  CalCmd_OtherDatabase = 32772,
  CalCmd_Import = 32775,
  CalCmd_Export = 32789,
  CalCmd_HolidaySettings = 57726,
  CalCmd_WeeklyHolidays = 57727,
  CalCmd_Anniversaries = 57728,
  CalCmd_StartDay = 57729,
  CalCmd_SendAll = 57730,
  CalCmd_SendMonthDay = 57731,
  CalCmd_SendMonthWeekDay = 57732,
  CalCmd_Help = 32780,
  CalCmd_HelpKey = 32787,
  CalCmd_Search = 32788,
  CalCmd_Close = 32774,
  CalCmd_Refresh = 32790,  // no handler: stays grey
  CalCmd_Escape = 32771,   // no handler
};
