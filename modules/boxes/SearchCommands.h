#pragma once
// Command numbers of the search window (menu and accelerators of its
// template) and the ids of its form's controls.
#include "WinTypes.h"

enum SearchCommand : UINT {
  SearchCmd_OtherDatabase = 32771,
  SearchCmd_HelpKey = 32774,
  SearchCmd_Close = 32797,
  SearchCmd_Undo = 32798,
  SearchCmd_Cut = 32799,
  SearchCmd_Copy = 32800,
  SearchCmd_Paste = 32801,
  SearchCmd_Help = 32802,
};

enum SearchControl : int {
  SearchCtl_Keyword1 = 3000,
  SearchCtl_Join = 3001,
  SearchCtl_Keyword2 = 3002,
  SearchCtl_From = 3003,
  SearchCtl_Box = 3004,
  SearchCtl_Plan = 3005,  // 3005 to 3010: the six kinds, in the order of their bits
  SearchCtl_Document = 3010,
  SearchCtl_Unchecked = 3011,
  SearchCtl_Checked = 3012,
  SearchCtl_All = 3013,
  SearchCtl_Cabinet = 3014,
  SearchCtl_To = 3015,
  SearchCtl_Start = 3016,
  SearchCtl_CloseButton = 3017,
  SearchCtl_UseKeyword1 = 3018,
  SearchCtl_UseKeyword2 = 3019,
  SearchCtl_UseBox = 3020,
  SearchCtl_KindLabel = 3021,
  SearchCtl_CheckLabel = 3022,
  SearchCtl_UsePeriod = 3023,
  SearchCtl_Group = 3024,
  SearchCtl_Tilde = 3025,
  SearchCtl_Stop = 3032,
  SearchCtl_ProgressText = 3033,
};
