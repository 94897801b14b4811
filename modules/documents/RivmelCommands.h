/*
 * Names the numbers by which the document list's menu, tool bar and keys refer to its commands. A
 * number must stay unique and must match the menu that uses it.
 */
#pragma once
// The document list's command numbers (menu 113, its tool bar and keys).
#include "WinTypes.h"

// Selection and All are neighbours for sending (108, 109) and exporting (110, 111), but not for
// deleting (32791, 32786), so one cannot be worked out from the other in general.
inline constexpr UINT DocCmd_Rename = 106;
inline constexpr UINT DocCmd_Import = 107;
inline constexpr UINT DocCmd_SendSelection = 108;
inline constexpr UINT DocCmd_SendAll = 109;
inline constexpr UINT DocCmd_ExportSelection = 110;
inline constexpr UINT DocCmd_ExportAll = 111;
inline constexpr UINT DocCmd_Board = 32773;
inline constexpr UINT DocCmd_Close = 32776;
inline constexpr UINT DocCmd_New = 32778;
inline constexpr UINT DocCmd_Register = 32780;
inline constexpr UINT DocCmd_Search = 32781;
// The four view modes are 32782, 32788, 32802 and 32804. They do not run in sequence, so a mode
// has to be matched by name, not by an offset from the first.
inline constexpr UINT DocCmd_ModeReport = 32782;
inline constexpr UINT DocCmd_OtherDatabase = 32783;
inline constexpr UINT DocCmd_List = 32784;
inline constexpr UINT DocCmd_Nothing = 32785;
inline constexpr UINT DocCmd_DeleteAll = 32786;
inline constexpr UINT DocCmd_ModeSmall = 32788;
inline constexpr UINT DocCmd_DataOrder = 32789;
inline constexpr UINT DocCmd_Open = 32790;
inline constexpr UINT DocCmd_DeleteSelection = 32791;
inline constexpr UINT DocCmd_PrintScreen = 32792;
inline constexpr UINT DocCmd_SelectAll = 32793;
inline constexpr UINT DocCmd_Help = 32794;
inline constexpr UINT DocCmd_Refresh = 32795;
inline constexpr UINT DocCmd_DisplayDate = 32797;
inline constexpr UINT DocCmd_Planning = 32799;
inline constexpr UINT DocCmd_PrintList = 32800;
inline constexpr UINT DocCmd_PrintContents = 32801;
inline constexpr UINT DocCmd_ModeMedium = 32802;
inline constexpr UINT DocCmd_FocusNext = 32803;
inline constexpr UINT DocCmd_ModeLarge = 32804;
inline constexpr UINT DocCmd_FocusPrevious = 32805;
// Infrared sending has no counterpart on this platform: always disabled.
inline constexpr UINT DocCmd_InfraredSelection = 32806;
// The two filter commands do follow each other, 32807 and 32808.
inline constexpr UINT DocCmd_FilterAll = 32807;
inline constexpr UINT DocCmd_FilterPictures = 32808;
inline constexpr UINT DocCmd_InfraredAll = 32809;
