#pragma once
// The five edit commands of a window's edit menu under the window's own
// command ids, answered by the edit that has the keyboard focus: whether
// the command can run now, and running it. Every record window maps its
// ids to the same five edits; the map is written once here.
#include "WinTypes.h"

class QWidget;

struct CEditCommandIds {
  UINT undo = 0;
  UINT cut = 0;
  UINT copy = 0;
  UINT paste = 0;
  UINT selectAll = 0;
};

enum class EEditCommand { kNone, kUndo, kCut, kCopy, kPaste, kSelectAll };

// Which edit command `id` is; kNone when it is none of the five.
EEditCommand EditCommandOf(const CEditCommandIds& ids, UINT id);
// Whether the edit that has the focus in owner's window can do it now
// (false for kNone, and without a focused edit).
bool CanRunEditCommand(QWidget* owner, EEditCommand command);
// Runs it on the focused edit; false when nothing was done.
bool RunEditCommand(QWidget* owner, EEditCommand command);

// The same for a window's command routing. Both answer false when id is
// none of the five, and true when it is (the command ran or not, *enabled
// set): the window has nothing left to do with it.
bool EditCommandState(QWidget* owner, const CEditCommandIds& ids, UINT id, bool* enabled);
bool RunEditCommandOf(QWidget* owner, const CEditCommandIds& ids, UINT id);
