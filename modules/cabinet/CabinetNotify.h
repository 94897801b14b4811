#pragma once
// What the cabinet model tells the panes, and what it asks of its host.
//
// Every change the model makes is announced synchronously to one sink (the
// shelf-list pane in the window, a recorder in the tests) with a fixed
// message number and its two arguments, so a pane has redrawn before the
// operation returns. The host side (box notices to other windows, the modal
// bracket around boxes, the database list and a second cabinet window) goes
// through ICabinetHost, which the view implements over its host control.
#include "DWordArray.h"

#include <cstdint>

inline constexpr int WM_CAB_SELCHANGED = 0x465;    // wParam: int[4] old shelf, old box, new shelf, new box
inline constexpr int WM_CAB_SHELFSCROLL = 0x467;   // wParam: new shelf display position
inline constexpr int WM_CAB_BOXESCHANGED = 0x46D;  // wParam: shelf
inline constexpr int WM_CAB_SHELFADDED = 0x46E;    // wParam: new shelf
inline constexpr int WM_CAB_SHELFREMOVED = 0x46F;  // wParam: deleted shelf
inline constexpr int WM_CAB_SHELFRENAMED = 0x470;  // wParam: shelf
inline constexpr int WM_CAB_BOXADDED = 0x471;      // wParam: shelf
inline constexpr int WM_CAB_BOXRENAMED = 0x473;    // wParam: shelf, lParam: box position
inline constexpr int WM_CAB_SHELVESMOVED = 0x477;  // wParam: first shelf whose contents changed
inline constexpr int WM_CAB_RELOAD = 0x478;

// Box notices to other windows.
inline constexpr int32_t kBoxDeleted = 101;
inline constexpr int32_t kBoxRenamed = 102;
inline constexpr int32_t kBoxContentChanged = 104;

class ICabinetSink {
 public:
  virtual ~ICabinetSink() = default;
  virtual void CabinetNotify(int message, intptr_t wParam, intptr_t lParam) = 0;
};

class ICabinetHost {
 public:
  virtual ~ICabinetHost() = default;
  virtual void NotifyBox(int32_t code, int32_t boxId) = 0;
  // 0 before a message box or a modal dialog, 1 after it.
  virtual void ChangeUIState(int32_t state) = 0;
};
