#pragma once
// The board's command numbers, named once: its menu, its context menu and
// its keys send them, and the view answers them by these names.
#include "WinTypes.h"

enum NembraCommand : UINT {
  BoardCmd_OtherDatabase = 32772,
  BoardCmd_Import = 32773,
  BoardCmd_ThumbnailsList = 32774,
  BoardCmd_Search = 32775,
  BoardCmd_Open = 32776,
  BoardCmd_Remove = 32777,
  BoardCmd_SelectAll = 32778,
  BoardCmd_ExportSelection = 32779,
  BoardCmd_ExportAll = 32780,
  BoardCmd_ThumbnailsMedium = 32782,
  BoardCmd_ThumbnailsSmall = 32783,
  BoardCmd_Refresh = 32784,
  BoardCmd_Help = 57670,
  BoardCmd_HelpKey = 112,
};
