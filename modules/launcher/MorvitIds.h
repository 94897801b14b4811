#pragma once
// The launcher's numbers: commands, controls, resources, the host control's
// window kind and event mask, and the registered messages it posts itself.
#include "HostIds.h"

// Commands of menu 128 and menu 138.
inline constexpr unsigned kCmdClose = 1063;
inline constexpr unsigned kCmdLargeIcons = 1064;
inline constexpr unsigned kCmdSmallIcons = 1065;
inline constexpr unsigned kCmdList = 1066;
inline constexpr unsigned kCmdDetails = 1067;
inline constexpr unsigned kCmdSettings = 1068;
inline constexpr unsigned kCmdHelp = 1069;
inline constexpr unsigned kCmdOpen = 1070;
inline constexpr unsigned kCmdRename = 1072;

// The settings dialog's controls.
inline constexpr unsigned kIdRegisteredList = 1051;
inline constexpr unsigned kIdExcludedList = 1052;
inline constexpr unsigned kIdAdd = 1073;
inline constexpr unsigned kIdExclude = 1075;
inline constexpr unsigned kIdRegister = 1076;
inline constexpr unsigned kIdRenameButton = 1077;

// The view's host control.
inline constexpr unsigned kIdHostControl = 1078;
inline constexpr int32_t kLauncherNotifyMask = 0x2100;  // query close, UI state

// Resources: the template, the menus and the window title.
inline constexpr unsigned kIdLauncherTemplate = 128;
inline constexpr unsigned kIdItemMenu = 138;

// Registered messages (MsgId indexes) the view posts to itself.
inline constexpr int kMsgDroppedFiles = 0;  // act on the dropped paths
inline constexpr int kMsgEditAgain = 1;     // wParam: the row whose label editing starts again

// View modes.
inline constexpr int kModeLargeIcons = 1;
inline constexpr int kModeSmallIcons = 2;
inline constexpr int kModeList = 3;
inline constexpr int kModeDetails = 4;
