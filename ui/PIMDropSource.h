#pragma once
// The source side of a drag: its cursor, and DoDragDrop, which runs the
// drag (QDrag) with the effects the source allows and answers how it ended.
//
// DoDragDrop answers DRAGDROP_S_DROP with the effect the target reported,
// or DRAGDROP_S_CANCEL when nothing took it (Escape, a refusing target, a
// drop outside any window) with the effect DROPEFFECT_NONE.
#include <QCursor>

#include <cstdint>
#include <functional>

class CPIMDataObject;
class QObject;

inline constexpr int32_t DRAGDROP_S_DROP = 0x40100;
inline constexpr int32_t DRAGDROP_S_CANCEL = 0x40101;

class CPIMDropSource {
 public:
  CPIMDropSource();
  // Shows the link cursor (an arrow with a link mark) for every effect during the drag.
  void SetLinkCursor();
  bool IsLinkCursor() const { return m_linkCursor; }

  // The platform's drag, replaceable so that a test can carry the data to a
  // target itself: it gets the data object and the allowed effects and
  // answers the effect taken (0 for none). The default runs QDrag.
  using DragRunner = std::function<uint32_t(CPIMDataObject* data, uint32_t allowed)>;
  static void SetDragRunner(DragRunner runner);

 private:
  bool m_linkCursor = false;
};

// Runs the drag. data passes to the drag, which deletes it when the drag is
// over: a source that reads the target's answers (accepted, copied) keeps
// data->Shared() before the call. dragSource is the drag's owner object
// (the active window when null); the drag holds a close of its window
// (NestedLoopScope.h) until it has ended.
int32_t DoDragDrop(CPIMDataObject* data, CPIMDropSource* source, uint32_t allowed, uint32_t* effect = nullptr,
                   QObject* dragSource = nullptr);
