#pragma once
// CViewFrame: the frame of a module window over one view, built the way
// every such window is: its menu, tool bar and keys from one table, its
// commands to the view, the title bar's close button handed to the view
// (which may ask the user, or refuse) rather than closing the frame, and
// the host told whenever the user turns to the window, so that the host
// knows which of its windows is in front.
//
// CViewFrameOf<TView> makes the view itself; TView is a QWidget made from
// the frame, with OnCommand(UINT) and Ostra() (its host control, null until
// the view has started).
#include "CommandFrame.h"

#include <QKeySequence>

#include <utility>
#include <vector>

class COstra;
class QCloseEvent;
class QEvent;
class QShowEvent;

struct CFrameTable {
  std::vector<CMenuItem> menu;
  std::vector<CToolButton> toolBar;  // empty: the tool bar stays empty
  std::vector<std::pair<QKeySequence, UINT>> keys;
};

// The five buttons of a record window's tool bar, in the bar's order:
// put on the board, the list, close, a new record, store.
struct CRecordButtonIds {
  UINT board = 0;
  UINT list = 0;
  UINT close = 0;
  UINT add = 0;
  UINT store = 0;
};
std::vector<CToolButton> RecordFrameToolBar(const CRecordButtonIds& ids);

// The keys of a record window: Ctrl+N a new record, Ctrl+S store, Ctrl+W
// close, Ctrl+Z/X/C/V/A the edits, F5 refresh, F1 help.
struct CRecordKeyIds {
  UINT add = 0;
  UINT store = 0;
  UINT close = 0;
  UINT undo = 0;
  UINT cut = 0;
  UINT copy = 0;
  UINT paste = 0;
  UINT selectAll = 0;
  UINT refresh = 0;
  UINT help = 0;
};
std::vector<std::pair<QKeySequence, UINT>> RecordFrameKeys(const CRecordKeyIds& ids);

class CViewFrame : public CCommandFrame {
 public:
  // When the host hears that the user turned to the window.
  enum class EActivation {
    kActivated,         // each time the frame becomes the active window
    kShownOrActivated,  // and as it is shown, active or not (a record window
                        // opened from a list counts as turned to)
  };

  CViewFrame(const QSize& minimum, EActivation when);

  // The menu, the tool bar and the keys, once the view is in place.
  void LoadFrameTable(const CFrameTable& table);

 protected:
  // The title bar's close button: the view decides.
  virtual void OnCloseAsked() = 0;
  // The view's host control; null while the view has not started.
  virtual COstra* FrameHost() const = 0;
  // What the window redraws itself as the user turns to it, before the
  // host hears of it.
  virtual void OnFrameActivated() {}

  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void ReportActivation();

  EActivation m_when;
};

template <class TView>
class CViewFrameOf : public CViewFrame {
 public:
  CViewFrameOf(const QSize& minimum, EActivation when) : CViewFrame(minimum, when) {
    m_view = new TView(this);
    setCentralWidget(m_view);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  TView* View() const { return m_view; }

 protected:
  COstra* FrameHost() const override { return m_view->Ostra(); }

 private:
  TView* m_view = nullptr;
};
