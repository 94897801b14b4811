#pragma once
// The cabinet window's command numbers, named once.
#include "WinTypes.h"

enum : UINT {
  SarnetCmd_ShowSystemShelf = 32771,
  SarnetCmd_HideSystemShelf = 32772,
  SarnetCmd_OtherDatabase = 32773,
  SarnetCmd_NewBox = 32775,
  SarnetCmd_NewShelf = 32776,
  SarnetCmd_Import = 32777,
  SarnetCmd_Export = 32778,
  SarnetCmd_OpenSelected = 32779,
  SarnetCmd_OpenPlans = 32780,  // to 32787: system boxes 0 to 7
  SarnetCmd_OpenSearchResults = 32787,
  SarnetCmd_DeleteBox = 32788,
  SarnetCmd_DeleteShelf = 32789,
  SarnetCmd_RenameBox = 32790,
  SarnetCmd_RenameShelf = 32791,
  SarnetCmd_DropMoveBox = 32792,
  SarnetCmd_DropCopyBox = 32793,
  SarnetCmd_DropMergeBoxKeep = 32794,
  SarnetCmd_DropMergeBoxDelete = 32795,  // the refresh command shares the number, in another menu
  SarnetCmd_Refresh = 32795,
  SarnetCmd_DropCancel = 32796,
  SarnetCmd_DropMoveShelf = 32799,
  SarnetCmd_DropCopyShelf = 32800,
  SarnetCmd_DropMergeShelfKeep = 32801,
  SarnetCmd_DropMergeShelfDelete = 32802,
  SarnetCmd_KeyDelete = 32803,
  SarnetCmd_KeyUp = 32804,
  SarnetCmd_KeyDown = 32805,
  SarnetCmd_KeyRight = 32806,
  SarnetCmd_KeyLeft = 32807,
  SarnetCmd_KeyReturn = 32808,
  SarnetCmd_KeyTab = 32809,
  SarnetCmd_KeyPageUp = 32810,
  SarnetCmd_KeyPageDown = 32811,
  SarnetCmd_Close = 1063,
  SarnetCmd_Help = 1064,
};

// Asks the view to open a box: wParam 0-7 a system box, 8 the file box lParam.
inline constexpr int WM_CAB_OPENBOX = 0x46A;
