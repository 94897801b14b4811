#include "UserWay.h"

#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PostedDrain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <map>
#include <utility>

// The helper's own parts live inside its namespace: in a unity batch with
// other tests they meet no name of theirs.
namespace userway {
namespace {

// ---- the stacking the offscreen platform does not keep

// Every top-level widget's last raise: shown, activated or raised. Kept by
// an application-wide filter from the moment the application exists. (A
// widget made later at a dead one's address is shown before it counts, and
// its showing sets its own place.)
class CUserWayTracker : public QObject {
 public:
  static CUserWayTracker& Get() {
    static auto* tracker = new CUserWayTracker;
    return *tracker;
  }
  void Install() {
    if (m_installed || !qApp) return;
    qApp->installEventFilter(this);
    m_installed = true;
  }
  uint64_t RaisedAt(const QWidget* w) const {
    const auto it = m_raised.find(w);
    return it == m_raised.end() ? 0 : it->second;
  }
  // While set, the pointer events a warp of the pointer makes reach no
  // window: the helper delivers the move itself, where it belongs.
  bool swallowWarp = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::WindowActivate:
      case QEvent::ZOrderChange:
        if (watched->isWidgetType()) {
          auto* w = static_cast<QWidget*>(watched);
          if (w->isWindow()) m_raised[w] = ++m_serial;
        }
        break;
      case QEvent::MouseMove:
      case QEvent::Enter:
      case QEvent::Leave:
        if (swallowWarp && watched->isWindowType()) return true;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool m_installed = false;
  uint64_t m_serial = 0;
  std::map<const QObject*, uint64_t> m_raised;
};

void InstallUserWayTracker() { CUserWayTracker::Get().Install(); }
Q_COREAPP_STARTUP_FUNCTION(InstallUserWayTracker)

bool OwnStacking() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// 2 pop-ups and tool tips (above every window), 1 windows kept on top, 0 the rest.
int StackLayer(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return 2;
  if (w->windowFlags() & Qt::WindowStaysOnTopHint) return 1;
  return 0;
}

QWidget* TopLevelAt(const QPoint& global) {
  CUserWayTracker& tracker = CUserWayTracker::Get();
  QWidget* best = nullptr;
  std::pair<int, uint64_t> bestKey{-1, 0};
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->isMinimized() || w->windowType() == Qt::Desktop) continue;
    if ((w->windowFlags() & Qt::WindowTransparentForInput) || w->testAttribute(Qt::WA_TransparentForMouseEvents))
      continue;
    if (!w->geometry().contains(global)) continue;
    const std::pair<int, uint64_t> key{StackLayer(w), tracker.RaisedAt(w)};
    if (!best || key > bestKey) {
      best = w;
      bestKey = key;
    }
  }
  return best;
}

// ---- the pointer

// The window that took the press keeps the pointer until every button is
// up, as the window system's grab does.
QPointer<QWindow> s_grab;
Qt::MouseButtons s_held;

bool Inside(const QWidget* widget, const QWidget* under) {
  return under && (under == widget || widget->isAncestorOf(under));
}

bool Fail(QString* why, const QString& reason) {
  if (why) *why = reason;
  return false;
}

// The widget under the point local of widget must be widget or lie inside
// it; *global is where that point lies on the screen.
bool CheckUnder(const QWidget* widget, const QPoint& local, QPoint* global, QString* why) {
  if (!widget) return Fail(why, QStringLiteral("no widget"));
  if (!widget->isVisible()) return Fail(why, userway::Describe(widget) + QStringLiteral(" is not shown"));
  *global = widget->mapToGlobal(local);
  QWidget* under = userway::WidgetAt(*global);
  // On a display the window manager places and stacks a window after the
  // program asked it to: a person sees the windows once they have settled.
  if (!Inside(widget, under) && !OwnStacking()) {
    QElapsedTimer settling;
    settling.start();
    while (!Inside(widget, under) && settling.elapsed() < 1000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      *global = widget->mapToGlobal(local);
      under = userway::WidgetAt(*global);
    }
  }
  if (Inside(widget, under)) return true;
  return Fail(why, (under ? userway::Describe(under) : QStringLiteral("no window")) +
                       QStringLiteral(" lies under the point (%1, %2), not ").arg(global->x()).arg(global->y()) +
                       userway::Describe(widget));
}

int NextTimestamp(int step = 1) {
  QTest::lastMouseTimestamp += step;
  return QTest::lastMouseTimestamp;
}

// One event of the pointer, handed to the window system as a platform would:
// to the window that holds the grab, else to the window under the point.
void Deliver(const QPoint& global, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons state,
             Qt::KeyboardModifiers modifiers) {
  QWindow* window = s_grab;
  if (!window) {
    QWidget* under = userway::WidgetAt(global);
    window = under ? under->window()->windowHandle() : nullptr;
  }
  if (QWidget* popup = QApplication::activePopupWidget(); popup && !window) window = popup->windowHandle();
  if (!window) return;
  if (type == QEvent::MouseButtonPress) s_grab = window;
  if (state == Qt::NoButton) s_grab = nullptr;
  QTestPrivate::qtestMouseButtons = state;
  const QPointF local = window->mapFromGlobal(QPointF(global));
  qt_handleMouseEvent(window, local, QPointF(global), state, button, type, modifiers, NextTimestamp());
  QCoreApplication::processEvents();
}

// The pointer is put at global without a word to any window (a warp makes
// events of its own, which would reach the first window made rather than
// the one on top): the caller tells the window under it.
void WarpPointer(const QPoint& global) {
  if (QCursor::pos() == global) return;
  CUserWayTracker& tracker = CUserWayTracker::Get();
  tracker.swallowWarp = true;
  QCursor::setPos(global);
  (void)QCursor::pos();  // on a display: the warp's own events are queued by now
  QCoreApplication::processEvents();
  tracker.swallowWarp = false;
}

// The pointer goes to global: QCursor::pos follows, and the widget under
// it sees the move (with the buttons held), as when a person moves it there.
void MovePointer(const QPoint& global, Qt::MouseButtons held) {
  // The move first: the window system drops a move to where the pointer
  // already is, so the warp after it is the one that goes unseen.
  Deliver(global, QEvent::MouseMove, Qt::NoButton, held, QGuiApplication::keyboardModifiers());
  WarpPointer(global);
}

// A press at the point local of widget; *global is where it went.
bool PressAt(QWidget* widget, const QPoint& local, QPoint* global, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers, QString* why, bool moveFirst = true) {
  if (moveFirst) {
    if (!CheckUnder(widget, local, global, why)) return false;
    MovePointer(*global, s_held);
  }
  // What the move brought up (a balloon under the pointer) is what the press meets.
  if (!CheckUnder(widget, local, global, why)) return false;
  s_held |= button;
  Deliver(*global, QEvent::MouseButtonPress, button, s_held, modifiers);
  return true;
}

void ReleaseAt(const QPoint& global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  s_held &= ~Qt::MouseButtons(button);
  Deliver(global, QEvent::MouseButtonRelease, button, s_held, modifiers);
  // A later press is a click of its own, never the second half of a double click.
  if (s_held == Qt::NoButton) NextTimestamp(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

// ---- windows and keys

QString WindowTitleOf(const QWidget* w) { return w ? w->window()->windowTitle() : QString(); }

// The modal window that keeps input from window; null when none does.
QWidget* BlockingModal(QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == window || modal->isAncestorOf(window)) return nullptr;
  return modal;
}

// The modal window that blocks window as Qt blocks it from the window
// system's events: an application-modal one blocks every window but itself
// and the windows it owns; a window-modal one blocks the windows it stands
// over (its parent's window and theirs). Null when none does.
QWidget* ModalKeepingClose(QWidget* window) {
  // Whether window is modal's or one of the windows modal owns, down its
  // parents across windows (isAncestorOf stops at a window).
  const auto owns = [](const QWidget* modal, const QWidget* w) {
    for (; w; w = w->parentWidget())
      if (w == modal) return true;
    return false;
  };
  for (QWidget* modal : QApplication::topLevelWidgets()) {
    if (!modal->isVisible() || modal->windowModality() == Qt::NonModal) continue;
    if (owns(modal, window)) continue;
    if (modal->windowModality() == Qt::ApplicationModal) return modal;
    for (QWidget* over = modal->parentWidget(); over; over = over->parentWidget())
      if (over->window() == window) return modal;
  }
  return nullptr;
}

bool MakeActive(QWidget* window, QString* why) {
  QWidget* top = window ? window->window() : nullptr;
  if (!top || !top->isVisible()) return Fail(why, (top ? userway::Describe(top) : QStringLiteral("no window")) +
                                                      QStringLiteral(" is not shown"));
  if (!top->isEnabled())
    return Fail(why, userway::Describe(top) + QStringLiteral(" is disabled (another window is modal)"));
  if (QWidget* modal = BlockingModal(top))
    return Fail(why, userway::Describe(modal) + QStringLiteral(" is open and keeps input from ") +
                         userway::Describe(top));
  if (QApplication::activeWindow() == top) return true;
  if (!OwnStacking()) top->raise();  // the offscreen platform has no stacking to change
  top->activateWindow();
  if (!QTest::qWaitForWindowActive(top, 3000))
    return Fail(why, userway::Describe(top) + QStringLiteral(" could not be made the active window"));
  return true;
}

template <class Pred>
bool WaitUntil(Pred pred, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!pred()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// ---- menus

struct CMenuPath {
  QWidget* opener = nullptr;      // the menu bar, or the tool button with the menu
  QAction* top = nullptr;         // the menu bar's item (null for a tool button)
  QMenu* first = nullptr;         // the menu the opener shows
  std::vector<QAction*> chain;    // the submenu items on the way
  QAction* item = nullptr;
};

bool FindItem(QMenu* menu, UINT id, std::vector<QAction*>& chain, QAction** item) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      chain.push_back(a);
      if (FindItem(a->menu(), id, chain, item)) return true;
      chain.pop_back();
    } else if (a->data().isValid() && a->data().toUInt() == id) {
      *item = a;
      return true;
    }
  }
  return false;
}

bool FindMenuPath(QMainWindow* frame, UINT id, CMenuPath* path) {
  auto* bar = qobject_cast<QMenuBar*>(frame->menuWidget());
  if (bar && bar->isVisible()) {
    for (QAction* top : bar->actions()) {
      if (!top->isVisible() || !top->menu()) continue;
      std::vector<QAction*> chain;
      QAction* item = nullptr;
      if (FindItem(top->menu(), id, chain, &item)) {
        *path = {bar, top, top->menu(), chain, item};
        return true;
      }
    }
    return false;
  }
  // No menu bar in sight: the menus behind a tool button of the frame.
  for (QToolButton* button : frame->findChildren<QToolButton*>()) {
    if (!button->isVisible() || !button->menu()) continue;
    std::vector<QAction*> chain;
    QAction* item = nullptr;
    if (FindItem(button->menu(), id, chain, &item)) {
      *path = {button, nullptr, button->menu(), chain, item};
      return true;
    }
  }
  return false;
}

QString PathText(const CMenuPath& path) {
  QStringList parts;
  if (path.top) parts << path.top->text();
  for (QAction* a : path.chain) parts << a->text();
  if (path.item) parts << path.item->text();
  return QStringLiteral("「") + parts.join(QStringLiteral(" > ")) + QStringLiteral("」");
}

void CloseMenus() {
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
    QCoreApplication::processEvents();
  }
}

// Opens the path's menus with the pointer, reads the item as it then stands
// and, when click, clicks it. False with the reason when the way is barred
// (reading: only when the menus could not be opened; a greyed submenu on
// the way reads as a greyed item).
bool WalkMenu(QMainWindow* frame, const CMenuPath& path, bool click, bool* enabled, bool* checked, QString* why) {
  if (!MakeActive(frame, why)) return false;
  QWidget* opener = path.opener;
  const QRect openerRect = path.top ? static_cast<QMenuBar*>(opener)->actionGeometry(path.top) : opener->rect();
  QPoint at;
  if (!CheckUnder(opener, openerRect.center(), &at, why)) return false;
  MovePointer(at, s_held);

  bool done = false, ok = false, released = false;
  QString reason;
  // The button comes up over the opener; the menu stays open, as it does
  // when a person clicks a menu's title.
  auto releaseOpener = [&] {
    if (released) return;
    released = true;
    ReleaseAt(at, Qt::LeftButton, {});
  };
  // The rest runs once the menu is up: a tool button's menu keeps its own
  // event loop from the press until it closes, and the walk must happen
  // inside it.
  auto walk = [&] {
    releaseOpener();
    QMenu* menu = path.first;
    auto stop = [&](const QString& r, bool read) {
      reason = r;
      ok = read;
      CloseMenus();
      done = true;
    };
    if (!WaitUntil([&] { return menu->isVisible(); })) return stop(QStringLiteral("the menu did not open"), false);
    for (QAction* sub : path.chain) {
      const QString name = PathText(path) + QStringLiteral(": the submenu 「") + sub->text() + QStringLiteral("」");
      if (!sub->isVisible() || !sub->isEnabled()) {
        if (enabled) *enabled = false;
        if (checked) *checked = false;
        return stop(name + (sub->isVisible() ? QStringLiteral(" is greyed") : QStringLiteral(" is hidden")), !click);
      }
      QString r;
      if (!userway::Click(menu, menu->actionGeometry(sub).center(), Qt::LeftButton, {}, &r)) return stop(r, false);
      if (!WaitUntil([&] { return sub->menu()->isVisible(); }))
        return stop(name + QStringLiteral(" did not open"), false);
      menu = sub->menu();
    }
    QAction* item = path.item;
    if (enabled) *enabled = item->isEnabled();
    if (checked) *checked = item->isChecked();
    if (!click) return stop(QString(), true);
    if (!item->isVisible()) return stop(PathText(path) + QStringLiteral(" is hidden"), false);
    if (!item->isEnabled()) return stop(PathText(path) + QStringLiteral(" is greyed"), false);
    done = true;
    // The command runs inside the click, with any modal box it opens.
    QString r;
    ok = userway::Click(menu, menu->actionGeometry(item).center(), Qt::LeftButton, {}, &r);
    if (!ok) {
      reason = r;
      CloseMenus();
    }
  };
  QTimer walker;  // gone with this call, whatever way it returns
  walker.setSingleShot(true);
  QObject::connect(&walker, &QTimer::timeout, walk);
  walker.start(0);
  if (!PressAt(opener, openerRect.center(), &at, Qt::LeftButton, {}, why, false)) return false;
  releaseOpener();
  if (!WaitUntil([&] { return done; }, 10000)) {
    CloseMenus();
    return Fail(why, PathText(path) + QStringLiteral(": the menus did not answer"));
  }
  if (!ok) return Fail(why, reason);
  return true;
}

// ---- drag and drop

uint32_t EffectOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

Qt::DropActions ActionsOf(uint32_t effects) {
  Qt::DropActions actions;
  if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  return actions;
}

// The action the platform proposes: the source's default (copy where it may
// copy), turned by the keys held, and always one the source allows.
Qt::DropAction ProposedAction(Qt::DropActions possible, Qt::KeyboardModifiers modifiers) {
  Qt::DropAction action = Qt::CopyAction;
  if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier)) action = Qt::LinkAction;
  else if (modifiers & Qt::ControlModifier) action = Qt::CopyAction;
  else if (modifiers & Qt::ShiftModifier) action = Qt::MoveAction;
  else if (modifiers & Qt::AltModifier) action = Qt::LinkAction;
  if (!(possible & action)) {
    if (possible & Qt::CopyAction) action = Qt::CopyAction;
    else if (possible & Qt::MoveAction) action = Qt::MoveAction;
    else if (possible & Qt::LinkAction) action = Qt::LinkAction;
    else action = Qt::IgnoreAction;
  }
  return action;
}

// The widget that takes drops at global: the one under the point, or the
// nearest of its parents in the same window that accepts drops.
QWidget* DropTargetAt(const QPoint& global) {
  QWidget* w = userway::WidgetAt(global);
  while (w && !w->acceptDrops() && !w->isWindow()) w = w->parentWidget();
  return w && w->acceptDrops() ? w : nullptr;
}

// Carries a drag over the points, the last one being the drop, as the
// platform's drag does; gives the effect the target took.
uint32_t CarryDrag(QMimeData* data, uint32_t allowed, const std::vector<QPoint>& points, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers) {
  const Qt::DropActions possible = ActionsOf(allowed);
  const Qt::DropAction proposed = ProposedAction(possible, modifiers);
  QPointer<QWidget> target;
  bool accepted = false;
  Qt::DropAction action = Qt::IgnoreAction;
  for (const QPoint& global : points) {
    WarpPointer(global);
    QWidget* under = DropTargetAt(global);
    if (under != target) {
      if (target) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
      }
      target = under;
      accepted = false;
      action = Qt::IgnoreAction;
      if (target) {
        QDragEnterEvent enter(target->mapFromGlobal(global), possible, data, buttons, modifiers);
        enter.setDropAction(proposed);
        QCoreApplication::sendEvent(target, &enter);
        accepted = enter.isAccepted();
        action = enter.dropAction();
      }
    }
    if (!target) continue;
    QDragMoveEvent move(target->mapFromGlobal(global), possible, data, buttons, modifiers);
    move.setDropAction(accepted ? action : proposed);
    move.setAccepted(accepted);
    QCoreApplication::sendEvent(target, &move);
    accepted = move.isAccepted();
    action = move.dropAction();
  }
  if (!target) return DROPEFFECT_NONE;
  if (!accepted || action == Qt::IgnoreAction) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return DROPEFFECT_NONE;
  }
  QDropEvent drop(target->mapFromGlobal(points.back()), possible, data, buttons, modifiers);
  drop.setDropAction(action);
  QCoreApplication::sendEvent(target, &drop);
  if (!drop.isAccepted()) return DROPEFFECT_NONE;
  return EffectOf(drop.dropAction());
}

}  // namespace

bool Activate(QWidget* window, QString* why) {
  InstallUserWayTracker();
  return MakeActive(window, why);
}

bool CloseWindow(QWidget* window, QString* why) {
  QWidget* top = window ? window->window() : nullptr;
  if (!top || !top->isVisible() || !top->windowHandle()) {
    if (why) *why = Describe(top) + QStringLiteral(" is not shown");
    return false;
  }
  // The window system's close of a window a modal window blocks is dropped
  // by Qt before the window hears of it; QWindow::close, below, would pass
  // that block, as a program's own close may.
  if (QWidget* modal = ModalKeepingClose(top)) {
    if (why)
      *why = Describe(modal) + QStringLiteral(" is modal and blocks ") + Describe(top) +
             QStringLiteral(": the window system's close is dropped");
    return false;
  }
  // QWindow::close goes to the platform window, which hands the window
  // system's close event in, as the title bar's button does.
  top->windowHandle()->close();
  return true;
}

QWidget* WidgetAt(const QPoint& global) {
  InstallUserWayTracker();
  if (!OwnStacking()) return QApplication::widgetAt(global);
  QWidget* top = TopLevelAt(global);
  if (!top) return nullptr;
  QWidget* child = top->childAt(top->mapFromGlobal(global));
  return child ? child : top;
}

QString Describe(const QWidget* widget) {
  if (!widget) return QStringLiteral("(none)");
  QString text = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) text += QStringLiteral(" \"") + widget->objectName() + QStringLiteral("\"");
  const QString title = WindowTitleOf(widget);
  if (!title.isEmpty()) text += QStringLiteral(" in 「") + title + QStringLiteral("」");
  else if (widget->window() != widget)
    text += QStringLiteral(" in a ") + QString::fromLatin1(widget->window()->metaObject()->className());
  return text;
}

bool ChooseMenuCommand(QMainWindow* frame, UINT id, QString* why) {
  InstallUserWayTracker();
  CMenuPath path;
  if (!frame || !FindMenuPath(frame, id, &path))
    return Fail(why, QStringLiteral("no item of the shown menus has the command %1").arg(id));
  return WalkMenu(frame, path, true, nullptr, nullptr, why);
}

bool MenuItemState(QMainWindow* frame, UINT id, bool* enabled, bool* checked) {
  InstallUserWayTracker();
  CMenuPath path;
  if (!frame || !FindMenuPath(frame, id, &path)) return false;
  bool on = false, ticked = false;
  QString why;
  const bool read = WalkMenu(frame, path, false, &on, &ticked, &why);
  if (enabled) *enabled = on && path.item->isVisible();
  if (checked) *checked = ticked;
  return read;
}

bool PressKeys(QWidget* window, const QKeySequence& keys, QString* why) {
  InstallUserWayTracker();
  if (!MakeActive(window, why)) return false;
  QPointer<QWidget> top = window->window();
  for (int i = 0; i < keys.count(); ++i) {
    if (!top) return Fail(why, QStringLiteral("the window closed before the keys were all typed"));
    // A menu or another pop-up that is open takes the keys first, as it does for a person.
    QWindow* target = top->windowHandle();
    if (QWidget* popup = QApplication::activePopupWidget()) target = popup->windowHandle();
    const QKeyCombination key = keys[i];
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
  }
  return true;
}

bool TypeText(QWidget* window, const QString& text, QString* why) {
  InstallUserWayTracker();
  if (!MakeActive(window, why)) return false;
  QWidget* top = window->window();
  QString composed;
  auto commit = [&] {
    if (composed.isEmpty()) return;
    // What an input method hands on once the user confirms the text.
    QInputMethodEvent event;
    event.setCommitString(composed);
    if (QObject* focus = QGuiApplication::focusObject()) QCoreApplication::sendEvent(focus, &event);
    composed.clear();
  };
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      commit();
      QTest::keyClick(top->windowHandle(), c.toLatin1());
    } else {
      composed += c;
    }
  }
  commit();
  return true;
}

bool Press(QWidget* widget, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QString* why) {
  InstallUserWayTracker();
  QPoint global;
  return PressAt(widget, p, &global, button, modifiers, why);
}

bool Release(QWidget* widget, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QString* why) {
  InstallUserWayTracker();
  QPoint global;
  const bool over = CheckUnder(widget, p, &global, why);
  if (!widget) return false;
  MovePointer(global, s_held);
  ReleaseAt(global, button, modifiers);
  return over;
}

bool Move(QWidget* widget, QPoint p, Qt::MouseButtons held, QString* why) {
  InstallUserWayTracker();
  QPoint global;
  if (!CheckUnder(widget, p, &global, why)) return false;
  s_held = held;
  if (held == Qt::NoButton) s_grab = nullptr;
  MovePointer(global, held);
  return true;
}

bool Wheel(QWidget* widget, QPoint p, int angle, Qt::KeyboardModifiers modifiers, QString* why) {
  InstallUserWayTracker();
  QPoint global;
  if (!CheckUnder(widget, p, &global, why)) return false;
  if (QWidget* modal = BlockingModal(widget->window()))
    return Fail(why, userway::Describe(modal) + QStringLiteral(" keeps the wheel from ") + userway::Describe(widget));
  MovePointer(global, s_held);
  // The application hands a turn from the window system to the widget
  // under the pointer, then to each parent in turn while they pass it on,
  // up to the window; a turn sent by a program goes to its receiver only.
  // The helper walks the widgets as the application does.
  for (QWidget* w = userway::WidgetAt(global); w; w = w->parentWidget()) {
    QWheelEvent turn(QPointF(w->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, angle), s_held,
                     modifiers, Qt::NoScrollPhase, false);
    turn.setAccepted(true);
    const bool taken = QCoreApplication::sendEvent(w, &turn) && turn.isAccepted();
    if (taken || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) break;
  }
  QCoreApplication::processEvents();
  return true;
}

bool Click(QWidget* widget, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QString* why) {
  InstallUserWayTracker();
  QPoint global;
  if (!PressAt(widget, p, &global, button, modifiers, why)) return false;
  ReleaseAt(global, button, modifiers);
  return true;
}

bool DoubleClick(QWidget* widget, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QString* why) {
  InstallUserWayTracker();
  QPointer<QWidget> guard = widget;
  QPoint global;
  if (!PressAt(widget, p, &global, button, modifiers, why)) return false;
  // The two clicks fall within the double-click time: the window system
  // makes the second press a double click.
  s_held &= ~Qt::MouseButtons(button);
  Deliver(global, QEvent::MouseButtonRelease, button, s_held, modifiers);
  if (!guard) return Fail(why, QStringLiteral("the widget went away after the first click"));
  if (!CheckUnder(guard, p, &global, why)) return false;
  s_held |= button;
  Deliver(global, QEvent::MouseButtonPress, button, s_held, modifiers);
  ReleaseAt(global, button, modifiers);
  return true;
}

namespace {

// What the next drag runs inside its loop (WhileDragging).
struct CDuringDrag {
  std::function<void()> during;
  std::function<void()> after;
};
CDuringDrag& DuringNextDrag() {
  static CDuringDrag next;
  return next;
}

// The drag's own event loop, as the platform runs it, for what the test
// does while the drag is under way.
void RunDragLoop(const CDuringDrag& run) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&loop, &run] {
    run.during();
    // What `during` posted (a notice), and what that posts in turn, is
    // handled inside this loop, whatever the machine's speed.
    korvtest::DrainPosted();
    if (run.after) run.after();
    loop.quit();
  });
  loop.exec();
}

}  // namespace

void WhileDragging(std::function<void()> during, std::function<void()> after) {
  DuringNextDrag() = {std::move(during), std::move(after)};
}

bool Drag(QWidget* fromWidget, QPoint from, QWidget* toWidget, QPoint to, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers, QString* why) {
  InstallUserWayTracker();
  if (!fromWidget || !toWidget) return Fail(why, QStringLiteral("no widget"));
  QPoint start = fromWidget->mapToGlobal(from);
  const QPoint end = toWidget->mapToGlobal(to);
  // The way in steps, as a hand moves: the source starts its drag at the
  // step that passes its distance.
  constexpr int kSteps = 8;
  std::vector<QPoint> way;
  for (int i = 1; i <= kSteps; ++i) way.push_back(start + (end - start) * i / kSteps);

  bool dragged = false;
  QString dropWhy;
  size_t next = 0;
  // The source's drag, carried by the helper from the point it started on;
  // in place before the press, since some sources start theirs at the
  // press itself (a record window's icon).
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t allowed) -> uint32_t {
    dragged = true;
    if (const CDuringDrag run = std::exchange(DuringNextDrag(), {}); run.during) RunDragLoop(run);
    std::vector<QPoint> rest(way.begin() + static_cast<std::ptrdiff_t>(std::min(next, way.size())), way.end());
    if (rest.empty()) rest.push_back(end);
    QPoint target;
    CheckUnder(toWidget, to, &target, &dropWhy);
    const uint32_t effect = CarryDrag(data, allowed, rest, s_held, modifiers);
    next = way.size();
    return effect;
  });
  QPoint pressed;
  if (!PressAt(fromWidget, from, &pressed, button, modifiers, why)) {
    CPIMDropSource::SetDragRunner(nullptr);
    return false;
  }
  for (; next < way.size() && !dragged; ++next) {
    // The pointer is there when the move arrives, as a hand's is: a source
    // that reads the pointer as its drag starts finds it past the press.
    // The warp's own move comes after, to where the pointer already is, and
    // goes unseen.
    QCursor::setPos(way[next]);
    Deliver(way[next], QEvent::MouseMove, Qt::NoButton, s_held, modifiers);
  }
  CPIMDropSource::SetDragRunner(nullptr);
  bool over = true;
  QString releaseWhy;
  QPoint target;
  if (!dragged) over = CheckUnder(toWidget, to, &target, &releaseWhy);
  // The button comes up at the end; after a drag the window that started
  // it sees the release, as the platform's drag hands it back.
  ReleaseAt(end, button, modifiers);
  if (dragged && !dropWhy.isEmpty()) return Fail(why, QStringLiteral("the drop: ") + dropWhy);
  if (!over) return Fail(why, releaseWhy);
  return true;
}

bool DropFromOutside(QMimeData* data, QWidget* widget, QPoint p, Qt::DropActions allowed, QString* why) {
  InstallUserWayTracker();
  QPoint global;
  if (!CheckUnder(widget, p, &global, why)) return false;
  uint32_t effects = 0;
  if (allowed & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (allowed & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (allowed & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  // The drag comes in over the widget's edge and comes to rest at the point.
  const QPoint edge = widget->mapToGlobal(QPoint(0, p.y()));
  if (CarryDrag(data, effects, {edge, global}, Qt::LeftButton, {}) == DROPEFFECT_NONE)
    return Fail(why, Describe(widget) + QStringLiteral(" did not take the drop"));
  return true;
}

void ExpectCommandsWork(QMainWindow* frame, const std::vector<CCommandCase>& cases) {
  QPointer<QMainWindow> guard = frame;
  for (const CCommandCase& c : cases) {
    if (!guard) {
      ADD_FAILURE() << "command " << c.id << " (" << c.what << "): the window is gone";
      continue;
    }
    if (c.arrange) c.arrange();
    QString why;
    if (!ChooseMenuCommand(guard, c.id, &why)) {
      ADD_FAILURE() << "command " << c.id << " (" << c.what << "): " << why.toStdString();
      continue;
    }
    // What a command starts may finish between events (a list read in the background).
    if (c.happened && !WaitUntil(c.happened, 5000))
      ADD_FAILURE() << "command " << c.id << " (" << c.what << ") ran but did not do what it must";
  }
}

}  // namespace userway
