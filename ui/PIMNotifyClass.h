#pragma once
// The drop callbacks of a window, carried as a second base class; a
// CPIMDropTarget made on it calls them. Slot order: destructor,
// OnDropOperation, OnDragEnter, OnDragOver, OnDragLeave.
//
// How the answers combine (CPIMDropTarget): over the window, OnDragOver's
// effect is taken when it is not -1; with -1 the target offers the
// source's proposed effect when the payload matches the drop format, and
// none otherwise. A window keeps a drag of a kind it takes from where it
// enters, even where the answer there is none, so that its answers at the
// later moves count. A drop reaches OnDropOperation only where the last
// drag-over answer was not none. The effect the handler leaves in
// m_dwEffect (when it sets one) stays in the drop record for the source;
// the drag ends with that effect when the source allowed it, otherwise
// with the last drag-over answer when the handler set m_dwEffect,
// m_bHandled or m_lAccept, and with none when it did none of them.
#include "PIMDropData.h"

#include <QPoint>

#include <cstdint>

class CPIMNotifyClass {
 public:
  virtual ~CPIMNotifyClass() = default;
  // The drop; data carries the payload and the drop information.
  virtual int32_t OnDropOperation(CPIMDropData& /*data*/) { return 0; }
  // The drag enters the window; -1: no opinion (the drag-over answer decides).
  virtual int32_t OnDragEnter(CPIMDropData* /*data*/) { return -1; }
  // The drag moves over the window (point in the window's pixels, keys as
  // MK_ flags); answers the effect, or -1 to let the target decide.
  virtual int32_t OnDragOver(CPIMDropData* /*data*/, uint32_t /*keys*/, QPoint /*point*/, uint32_t /*effect*/) {
    return -1;
  }
  virtual void OnDragLeave() {}
};

// Key states handed to OnDragOver.
inline constexpr uint32_t MK_LBUTTON = 0x1;
inline constexpr uint32_t MK_RBUTTON = 0x2;
inline constexpr uint32_t MK_SHIFT = 0x4;
inline constexpr uint32_t MK_CONTROL = 0x8;
