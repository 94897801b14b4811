#pragma once
// Command ids of the file-box list window (its menu, accelerators and
// context menu).
#include "WinTypes.h"

enum : UINT {
  HarnelCmd_Import = 32773,
  HarnelCmd_ExportSelection = 32775,
  HarnelCmd_ExportAll = 32776,
  HarnelCmd_DeleteAll = 32779,
  HarnelCmd_DeleteSelection = 32780,
  HarnelCmd_HelpKey = 32781,
  HarnelCmd_PrintScreen = 32784,
  HarnelCmd_SendSelection = 32785,
  HarnelCmd_Help = 32786,
  HarnelCmd_Open = 32787,
  HarnelCmd_Board = 32788,
  HarnelCmd_Close = 32789,
  HarnelCmd_SendAll = 32790,
  HarnelCmd_CheckOn = 32791,
  HarnelCmd_CheckOff = 32792,
  HarnelCmd_SelectAll = 32793,
  HarnelCmd_PrintList = 32794,
  HarnelCmd_DataOrder = 32796,
  HarnelCmd_Search = 32803,
  HarnelCmd_ModeList = 32805,
  HarnelCmd_ModeLarge = 32806,
  HarnelCmd_ModeMedium = 32807,
  HarnelCmd_ModeSmall = 32808,
  HarnelCmd_Refresh = 32809,
  // Picture sending by infrared: no such line on this platform, so both
  // stay in the menu, always disabled.
  HarnelCmd_IrSendSelection = 32810,
  HarnelCmd_IrSendAll = 32811,
};

// Display modes of the list: the report, and icons of 32, 64 and 96 pixels.
inline constexpr int kHarnelModeList = 1;
inline constexpr int kHarnelModeSmall = 0;
inline constexpr int kHarnelModeMedium = 100;
inline constexpr int kHarnelModeLarge = 150;
