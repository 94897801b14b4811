#pragma once
// IPicturePaneOwner: what the picture pane (CViewMDIFrame), its page and
// the writers and dialogs it starts report upward. The planning main frame
// implements it and hands itself to the pane it owns, so every notice goes
// to the window the pane belongs to, never to whichever window happens to
// be active (another planning window, or another module's).
//
// The main frame's side, in short: construct CViewMDIFrame with itself as
// owner, CreatePane(database object, window mode); relay the document
// folder's change notices to OnRecordsChanged and DocumentsRedated to
// OnRedated (neither while the pane is hidden, window mode 1); follow
// PictureAxisMoved with the plan pane's SyncDateScale and the plan pane's
// moves with the pane's SyncDateScale; call SaveSettings when closing.
#include "PIMDateAxis.h"
#include "SelectTips.h"

#include <cstdint>

class COstra;
class QString;

class IPicturePaneOwner {
 public:
  virtual ~IPicturePaneOwner() = default;

  // The host control of the owning window: boxes are bracketed through it,
  // documents opened and days selected with it. Never null once the pane
  // is created.
  virtual COstra* PaneHost() = 0;

  // The pane was activated (a press anywhere in it; a press that passes
  // from a month window to the page and the pane may say so more than once).
  virtual void PicturePaneActivated() = 0;
  // The user resized the pane by its split line: its new height.
  virtual void PicturePaneResized(int height) = 0;
  // The axis moved at the end of a gesture or a scroll step: the plan
  // pane follows (SyncDateScale with this record).
  virtual void PictureAxisMoved(const CPIMAxisRecord& axis) = 0;
  // A day was made current (ruler click, a click on a document, a drop on
  // the day it came from): the plan pane makes it current too.
  virtual void PictureDayChosen(const CPIMTime& day) = 0;
  // Documents got a new display day (folder 0x300D and their ids). The
  // owner hands the notice back through CViewMDIFrame::OnRedated unless
  // the pane is hidden.
  virtual void DocumentsRedated(int32_t folder, const CSelectTips& ids) = 0;
  // The icon mode changed: the owner checks its menu item (32814 list,
  // 32813 small, 32812 medium, 32811 large) and clears the others.
  virtual void PictureIconModeChanged(int mode) = 0;
  // The pane's title changed ("画像の時系列表示 - ...").
  virtual void PictureTitleChanged(const QString& title) = 0;
  // True while the window's other pane still reads the pages of its first screen: the opening's read of the
  // documents waits for it, so that one read takes one turn of the event loop.
  virtual bool OtherPaneLoading() const { return false; }
};
