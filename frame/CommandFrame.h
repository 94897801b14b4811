#pragma once
// CCommandFrame: the top-level frame of a module's document window: a menu
// bar and a tool bar whose items are command ids, accelerators, a minimum
// size, balloon tips over the tool bar, and the command routing to the view.
//
// The view answers two functions: the command handler (run a command) and
// the command state (false when it has no handler for the id; otherwise
// whether it is enabled and checked). Menus are brought up to date when they
// open, the tool bar on every idle pass (UpdateCommands), and an accelerator
// or a click runs its command only when the state enables it, so a disabled
// command never runs whichever way it is asked for.
#include "ToolIcons.h"
#include "WinTypes.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPIMBalloon;
class CPIMToolBar;
class QAction;
class QKeySequence;
class QMenu;

struct CMenuItem {
  // UTF-8; an empty text is a separator. "\t" parts the shortcut text.
  std::string text;
  UINT id = 0;
  std::vector<CMenuItem> sub;  // a submenu when not empty
};

struct CToolButton {
  UINT id = 0;
  std::string text;     // the button's name (UTF-8), also its tool tip
  std::string balloon;  // its balloon text (UTF-8); the name when empty
  EToolIcon icon = EToolIcon::None;  // its picture (ToolIcons.h)
};

class CCommandFrame : public QMainWindow {
 public:
  using Handler = std::function<void(UINT id)>;
  using State = std::function<bool(UINT id, bool* enabled, bool* checked)>;

  explicit CCommandFrame(const QSize& minimum);
  ~CCommandFrame() override;

  void LoadMenu(const std::vector<CMenuItem>& menu);
  // Two menu bars over one set of commands, one shown at a time (a window
  // of two panes shows the active pane's). An id may stand in both bars;
  // MenuAction then answers the shown bar's item.
  void LoadMenuBars(const std::vector<CMenuItem>& first, const std::vector<CMenuItem>& second);
  void ShowMenuBar(int index);
  int ShownMenuBar() const { return m_shownBar; }
  QAction* MenuAction(UINT id, int bar) const;
  // The tool bar docked at the left edge instead of the top.
  void DockToolBarLeft();
  // Shows or hides the tool bar at once.
  void ShowToolBar(bool show);
  bool ToolBarShown() const;
  void LoadToolBar(const std::vector<CToolButton>& buttons);
  void AddAccelerator(const QKeySequence& keys, UINT id);
  void SetCommandHandler(Handler handler) { m_handler = std::move(handler); }
  void SetCommandState(State state);

  // Runs the command when the state enables it; false when it did not run.
  bool RunCommand(UINT id);
  bool IsCommandEnabled(UINT id) const;
  void UpdateCommands();

  QAction* MenuAction(UINT id) const;
  CPIMToolBar* ToolBar() const { return m_toolBar; }
  QSize MinimumFrameSize() const { return m_minimum; }
  void SetMinimumFrameSize(const QSize& size);
  // The size a window opens at when the user has not given it one yet
  // (never below the minimum); by default the minimum itself.
  QSize DefaultFrameSize() const { return m_default.expandedTo(m_minimum); }
  void SetDefaultFrameSize(const QSize& size) { m_default = size; }
  // The balloon's last text (UTF-8), for those who check what it said.
  std::string BalloonText() const { return m_balloonText; }

 protected:
  bool event(QEvent* e) override;

 private:
  void AddItems(QMenu* menu, const std::vector<CMenuItem>& items, std::map<UINT, QAction*>& actions);
  void UpdateMenu(QMenu* menu);

  QSize m_minimum;
  QSize m_default;
  Handler m_handler;
  State m_state;
  CPIMToolBar* m_toolBar = nullptr;
  std::unique_ptr<CPIMBalloon> m_balloon;
  std::map<UINT, QAction*> m_actions;
  std::vector<QMenu*> m_bars[2];
  std::map<UINT, QAction*> m_barActions[2];
  int m_shownBar = -1;
  std::map<UINT, std::string> m_balloons;
  std::string m_balloonText;
};

// The last steps every module's frame takes once made: its view starts (a
// view that cannot start takes the frame with it: null), the view answers
// the frame's command states, and the host places the frame no smaller than
// its minimum, which grows to what the view's fields need in this font.
// TFrame has View(), whose view has Init(), CommandState() and Ostra().
template <class TFrame>
CCommandFrame* FinishModuleFrame(TFrame* frame) {
  if (!frame->View()->Init()) {
    delete frame;
    return nullptr;
  }
  frame->SetMinimumFrameSize(frame->MinimumFrameSize().expandedTo(frame->minimumSizeHint()));
  frame->SetCommandState(
      [frame](UINT id, bool* enabled, bool* checked) { return frame->View()->CommandState(id, enabled, checked); });
  frame->View()->Ostra()->PlaceFrame(frame, frame->DefaultFrameSize(), frame->MinimumFrameSize());
  return frame;
}
