/*
 * Builds the buttons from a list and keeps their actions by command id, so that states can be set
 * and buttons found later. LoadToolBar ends with UpdateButtons, which leaves every button disabled
 * while no state function is set; after a later SetCommandState, UpdateButtons has to be called
 * again.
 */
#include "PIMToolBar.h"

#include "MsgId.h"
#include "PIMHoverWatch.h"
#include "WindowMessages.h"

#include <QAction>
#include <QToolButton>

CPIMToolBar::CPIMToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(kButtonWidth - 8, kButtonHeight - 6));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool CPIMToolBar::LoadToolBar(const std::vector<Button>& buttons) {
  if (buttons.empty()) return false;
  // The map is emptied with the bar, so lookups find only the new buttons. An empty list returns
  // earlier and keeps the old ones.
  clear();
  m_actions.clear();
  for (const Button& b : buttons) {
    if (b.id == 0) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(b.icon, b.text);
    // The picture shows alone; its name comes as the tool tip.
    action->setToolTip(b.text);
    const UINT id = b.id;
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT commandTriggered(id); });
    m_actions[id] = action;
    QWidget* w = widgetForAction(action);
    w->setFixedSize(kButtonWidth, kButtonHeight);
    // m_frame is read when the pointer rests, not here, so SetWnd may come after loading.
    new CPIMHoverWatch(w, [this, id] {
      if (m_frame) SendMessage(m_frame, static_cast<UINT>(MsgId[32]), id, 0);
    });
  }
  UpdateButtons();
  return true;
}

void CPIMToolBar::SetWnd(QWidget* frame) { m_frame = frame; }

void CPIMToolBar::UpdateButtons() {
  for (auto& [id, action] : m_actions) {
    bool enabled = false, checked = false;
    if (!m_state || !m_state(id, &enabled, &checked)) {
      action->setEnabled(false);
      continue;
    }
    action->setEnabled(enabled);
    // Qt ignores setChecked on an action that is not checkable, so this comes first. Once
    // checkable, an action stays so and can be unchecked later.
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
  }
}

QToolButton* CPIMToolBar::GetButton(UINT id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : qobject_cast<QToolButton*>(widgetForAction(it->second));
}

bool CPIMToolBar::IsButtonEnabled(UINT id) const {
  auto it = m_actions.find(id);
  return it != m_actions.end() && it->second->isEnabled();
}
