/*
 * Turns command ids into menu items, tool bar buttons and shortcuts, and sends each through
 * RunCommand, which asks the state function before calling the handler; until both are set, no
 * command runs. Loading menus fills the id-to-action maps that MenuAction searches.
 * SetCommandState shares the state function with the tool bar and refreshes menus and buttons. Tip
 * messages arrive in event, which looks up the text LoadToolBar stored for the button.
 */
#include "CommandFrame.h"

#include "CodePage.h"
#include "MsgId.h"
#include "PIMBalloon.h"
#include "PIMToolBar.h"
#include "WindowMessages.h"

#include <QCursor>
#include <QMenuBar>
#include <QShortcut>

CCommandFrame::CCommandFrame(const QSize& minimum) : m_minimum(minimum) {
  // Closing only hides the frame; its owner must delete it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMinimumSize(minimum);
  m_toolBar = new CPIMToolBar(this);
  m_toolBar->setMovable(false);
  addToolBar(Qt::TopToolBarArea, m_toolBar);
  m_toolBar->SetWnd(this);
  connect(m_toolBar, &CPIMToolBar::commandTriggered, this, [this](UINT id) { RunCommand(id); });
  m_balloon = std::make_unique<CPIMBalloon>();
}

// Defined here because the unique_ptr needs the full CPIMBalloon type, which the header only
// declares.
CCommandFrame::~CCommandFrame() = default;

void CCommandFrame::SetMinimumFrameSize(const QSize& size) {
  m_minimum = size;
  setMinimumSize(size);
}

void CCommandFrame::AddItems(QMenu* menu, const std::vector<CMenuItem>& items, std::map<UINT, QAction*>& actions) {
  for (const auto& item : items) {
    if (item.text.empty()) {
      menu->addSeparator();
    } else if (!item.sub.empty()) {
      AddItems(menu->addMenu(QString::fromStdString(item.text)), item.sub, actions);
    } else {
      QAction* action = menu->addAction(QString::fromStdString(item.text));
      action->setData(static_cast<uint>(item.id));
      // When an id occurs twice in one bar, the map keeps the later action; both still run the
      // command.
      actions[item.id] = action;
      const UINT id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
  }
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

void CCommandFrame::LoadMenu(const std::vector<CMenuItem>& menu) {
  for (const auto& top : menu) AddItems(menuBar()->addMenu(QString::fromStdString(top.text)), top.sub, m_actions);
}

void CCommandFrame::LoadMenuBars(const std::vector<CMenuItem>& first, const std::vector<CMenuItem>& second) {
  const std::vector<CMenuItem>* bars[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    for (const auto& top : *bars[i]) {
      // Owned by the frame, so taking a bar off the menu bar keeps its menus.
      auto* menu = new QMenu(QString::fromStdString(top.text), this);
      AddItems(menu, top.sub, m_barActions[i]);
      m_bars[i].push_back(menu);
    }
  }
  // m_shownBar starts at -1, so this first call gets past the same-index check and fills
  // m_actions.
  ShowMenuBar(0);
}

void CCommandFrame::ShowMenuBar(int index) {
  if (index < 0 || index > 1 || index == m_shownBar) return;
  for (QAction* action : menuBar()->actions()) menuBar()->removeAction(action);
  for (QMenu* menu : m_bars[index]) menuBar()->addMenu(menu);
  m_shownBar = index;
  m_actions = m_barActions[index];
}

// Finds only items loaded by LoadMenuBars; LoadMenu fills m_actions alone.
QAction* CCommandFrame::MenuAction(UINT id, int bar) const {
  if (bar < 0 || bar > 1) return nullptr;
  const auto it = m_barActions[bar].find(id);
  return it == m_barActions[bar].end() ? nullptr : it->second;
}

void CCommandFrame::DockToolBarLeft() {
  removeToolBar(m_toolBar);
  addToolBar(Qt::LeftToolBarArea, m_toolBar);
  m_toolBar->setOrientation(Qt::Vertical);
  // removeToolBar hides the bar, so it has to be shown again.
  m_toolBar->show();
}

void CCommandFrame::ShowToolBar(bool show) { m_toolBar->setVisible(show); }

// Asks isHidden, not isVisible, so the answer holds even before the frame itself is on screen.
bool CCommandFrame::ToolBarShown() const { return !m_toolBar->isHidden(); }

void CCommandFrame::LoadToolBar(const std::vector<CToolButton>& buttons) {
  std::vector<CPIMToolBar::Button> list;
  for (const auto& b : buttons) {
    list.push_back({b.id, ToolIcon(b.icon), QString::fromStdString(b.text)});
    m_balloons[b.id] = b.balloon.empty() ? b.text : b.balloon;
  }
  m_toolBar->LoadToolBar(list);
  m_toolBar->UpdateButtons();
}

void CCommandFrame::AddAccelerator(const QKeySequence& keys, UINT id) {
  auto* shortcut = new QShortcut(keys, this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
}

void CCommandFrame::SetCommandState(State state) {
  m_state = std::move(state);
  m_toolBar->SetCommandState(m_state);
  UpdateCommands();
}

bool CCommandFrame::IsCommandEnabled(UINT id) const {
  bool enabled = false, checked = false;
  // A command the state function doesn't handle counts as disabled, whatever it left in enabled.
  return m_state && m_state(id, &enabled, &checked) && enabled;
}

bool CCommandFrame::RunCommand(UINT id) {
  if (!IsCommandEnabled(id) || !m_handler) return false;
  m_handler(id);
  return true;
}

void CCommandFrame::UpdateMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      UpdateMenu(action->menu());
      continue;
    }
    const UINT id = action->data().toUInt();
    bool enabled = false, checked = false;
    const bool handled = m_state && m_state(id, &enabled, &checked);
    action->setEnabled(handled && enabled);
    // Checkable goes first, since a check needs a checkable action. Unchecked items stay
    // non-checkable, so a click can't toggle a mark by itself.
    action->setCheckable(checked);
    action->setChecked(checked);
  }
}

void CCommandFrame::UpdateCommands() {
  // Walks the shown bar only; menus of the other bar catch up through aboutToShow when opened.
  for (QAction* top : menuBar()->actions())
    if (top->menu()) UpdateMenu(top->menu());
  m_toolBar->UpdateButtons();
}

QAction* CCommandFrame::MenuAction(UINT id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

bool CCommandFrame::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) == MsgId[32]) {
      // A balloon below the pointer naming the button it rests on; an id
      // without a text shows an empty balloon.
      if (!m_balloon->GetOwner()) {
        m_balloon->Create(this, nullptr);
        m_balloon->SetOffset(QPoint(0, 0), 6);
      }
      const auto it = m_balloons.find(static_cast<UINT>(m->wParam()));
      m_balloonText = it == m_balloons.end() ? std::string() : it->second;
      QPoint at = mapFromGlobal(QCursor::pos());
      // Frame coordinates, 36 pixels under the pointer: a pointer at (100, 20) puts the balloon at
      // (100, 56).
      at.ry() += 36;
      m_balloon->ShowBalloon(Utf8ToCp932(m_balloonText), at);
      m->setResult(1);
      return true;
    }
  }
  return QMainWindow::event(e);
}
