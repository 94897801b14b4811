#pragma once
// The schedule module's command numbers, named once: the menus, tool bars,
// keys and buttons of its two windows send them, and OnCommand and
// CommandState answer them by these names. The numbers are fixed; where a
// tool-bar button or a form button runs a menu's command under a number of
// its own, both names are here. Every module names its own commands the
// same way, in one header of its own.
#include "WinTypes.h"

// The schedule entry window (menu 114, its tool bar, keys and buttons).
enum TamrelEntryCommand : UINT {
  EntryCmd_New = 32793,
  EntryCmd_Store = 32794,
  EntryCmd_Repeat = 2033,
  EntryCmd_Import = 32776,
  EntryCmd_Export = 32777,
  EntryCmd_Duplicate = 2011,
  EntryCmd_Delete = 2032,
  EntryCmd_PutOnBoard = 32798,
  EntryCmd_PrintScreen = 2030,
  EntryCmd_PrintDetail = 32815,
  EntryCmd_Close = 32796,
  EntryCmd_Undo = 57643,
  EntryCmd_Cut = 57635,
  EntryCmd_Copy = 57634,
  EntryCmd_Paste = 57637,
  EntryCmd_SelectAll = 57642,
  EntryCmd_OpenLinks = 32788,
  EntryCmd_RemoveLinks = 32805,
  EntryCmd_Search = 32823,
  EntryCmd_DayMode = 32783,        // the menu item
  EntryCmd_DayModeButton = 32800,  // the "１日" button
  EntryCmd_PeriodMode = 32784,
  EntryCmd_PeriodModeButton = 32801,
  EntryCmd_Alarm = 32802,
  EntryCmd_PendingOn = 32781,
  EntryCmd_PendingOff = 32804,
  EntryCmd_PendingToggle = 32803,  // the "保留" button
  EntryCmd_CheckOn = 32789,        // also the check box, which toggles
  EntryCmd_CheckOff = 32790,
  EntryCmd_SecretOn = 32779,
  EntryCmd_SecretOff = 32792,
  EntryCmd_SecretToggle = 32791,   // the "ｼｰｸﾚｯﾄ" button
  EntryCmd_ShowList = 32812,
  EntryCmd_LinksMediumThumbnails = 32824,
  EntryCmd_LinksSmallThumbnails = 32825,
  EntryCmd_LinksAsList = 32785,
  EntryCmd_Refresh = 32826,
  EntryCmd_Send = 32811,
  EntryCmd_Help = 2031,
};

// The schedule list (menu 115, its tool bar and keys).
enum TamrelListCommand : UINT {
  ListCmd_OtherDatabase = 32773,
  ListCmd_New = 57723,
  ListCmd_NewButton = 1007,
  ListCmd_Open = 57724,
  ListCmd_Import = 32775,
  ListCmd_ExportSelection = 32821,
  ListCmd_ExportAll = 32822,
  ListCmd_Duplicate = 57725,
  ListCmd_DeleteSelection = 32778,
  ListCmd_DeleteAll = 32780,
  ListCmd_PutOnBoard = 57726,
  ListCmd_PutOnBoardButton = 32786,
  ListCmd_CheckOn = 32813,
  ListCmd_CheckOff = 32814,
  ListCmd_PrintScreen = 57727,
  ListCmd_PrintDetail = 32816,
  ListCmd_PrintList = 32817,
  ListCmd_Close = 32808,
  ListCmd_CloseButton = 1006,
  ListCmd_ListButton = 1005,   // no handler: always disabled
  ListCmd_StoreButton = 1009,  // no handler: always disabled
  ListCmd_SelectAll = 32820,
  ListCmd_Search = 32823,
  ListCmd_ShowChecked = 32795,
  ListCmd_ShowUnchecked = 32797,
  ListCmd_ShowAll = 32799,
  ListCmd_Refresh = 32827,
  ListCmd_SendSelection = 32806,
  ListCmd_SendAll = 32807,
  ListCmd_SendAllDay = 32809,
  ListCmd_SendAllPeriod = 32810,
  ListCmd_NextControl = 32819,
  ListCmd_PreviousControl = 32818,
  ListCmd_Help = 57728,
  ListCmd_HelpKey = 32787,
};
