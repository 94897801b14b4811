#pragma once
// A message from the host's queue, as the message entry points receive it:
// the host hands each key event to the modules before Qt delivers it, so that
// a module window can pre-translate it (accelerators, dialog keys).
#include "WinTypes.h"

class QEvent;

struct HOSTMSG {
  HWND hwnd = nullptr;      // the widget the event is addressed to
  QEvent* event = nullptr;  // the event itself (a key press, a shortcut override)
};

// A module window that pre-translates messages derives from this. TRUE means
// the window used the message and the host delivers it no further.
class CPreTranslate {
 public:
  virtual BOOL PreTranslateMessage(HOSTMSG* msg) = 0;

 protected:
  ~CPreTranslate() = default;
};
