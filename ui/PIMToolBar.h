#pragma once
// CPIMToolBar: a frame's tool bar of 30 x 21 buttons, each a command id.
// A click sends the command to the frame (commandTriggered); resting the
// pointer on a button sends MsgId[32] to the frame given by SetWnd with
// wParam = the command id (which is also the id of the button's balloon
// text), lParam 0. Buttons whose command has no handler are disabled:
// UpdateButtons asks the frame's command-state function for each one.
// A button shows its picture only, with its name as the tool tip.
#include "WinTypes.h"

#include <QIcon>
#include <QToolBar>

#include <functional>
#include <map>
#include <vector>

class QToolButton;

class CPIMToolBar : public QToolBar {
  Q_OBJECT
 public:
  // One button of the tool-bar resource; id 0 is a separator.
  struct Button {
    UINT id = 0;
    QIcon icon;
    QString text;  // the button's short name (also its accessible name)
  };
  // A command's state: false when the frame has no handler for it;
  // otherwise enabled and checked as the frame decides.
  using CommandState = std::function<bool(UINT id, bool* enabled, bool* checked)>;

  static constexpr int kButtonWidth = 30;
  static constexpr int kButtonHeight = 21;

  explicit CPIMToolBar(QWidget* parent = nullptr);

  // Replaces the buttons; false for an empty list.
  bool LoadToolBar(const std::vector<Button>& buttons);
  // The frame that receives the balloon requests.
  void SetWnd(QWidget* frame);
  QWidget* GetWnd() const { return m_frame; }
  void SetCommandState(CommandState state) { m_state = std::move(state); }
  // Enables and checks every button from the command state (disabling
  // those without a handler, and all of them when no state is set).
  void UpdateButtons();
  QToolButton* GetButton(UINT id) const;
  bool IsButtonEnabled(UINT id) const;

 Q_SIGNALS:
  void commandTriggered(UINT id);

 private:
  QWidget* m_frame = nullptr;
  CommandState m_state;
  std::map<UINT, QAction*> m_actions;
};
