/*
 * An application-wide event filter turns the showing and hiding of top-level menus into entries of
 * m_held, each keeping a CNestedLoopScope alive. Hold adds an entry, LetGo marks it hidden, and
 * EndReturned releases it once the thread's loop level is back at the one recorded at the show.
 */
#include "MenuLoopWatch.h"

#include "WindowCloseGate.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

constexpr const char* kWatchName = "korvMenuLoopWatch";

}  // namespace

void CMenuLoopWatch::Install() {
  QCoreApplication* app = QCoreApplication::instance();
  // The named child of the application marks the watch as installed, so repeated calls add no
  // second filter.
  if (!app || app->findChild<QObject*>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly)) return;
  auto* watch = new CMenuLoopWatch;
  watch->setObjectName(QString::fromLatin1(kWatchName));
  watch->setParent(app);
  app->installEventFilter(watch);
}

bool CMenuLoopWatch::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide) return false;
  auto* menu = qobject_cast<QMenu*>(watched);
  if (!menu || !menu->isWindow()) return false;
  if (type == QEvent::Show)
    Hold(menu);
  else
    LetGo(menu);
  return false;
}

void CMenuLoopWatch::Hold(QMenu* menu) {
  const auto same = [menu](const CHeld& h) { return h.menu == menu; };
  if (std::any_of(m_held.begin(), m_held.end(), same)) return;
  if (!CWindowCloseGate::Of(menu)) return;
  CHeld held;
  held.menu = menu;
  held.loopLevel = LoopLevel();
  held.scope = std::make_unique<CNestedLoopScope>(menu);
  held.gone = connect(menu, &QObject::destroyed, this, [this, menu] { LetGo(menu); });
  m_held.push_back(std::move(held));
}

void CMenuLoopWatch::LetGo(const QObject* menu) {
  for (CHeld& h : m_held)
    if (h.menu == menu) h.hidden = true;
  EndReturned();
}

void CMenuLoopWatch::EndReturned() {
  const int level = LoopLevel();
  std::vector<std::unique_ptr<CNestedLoopScope>> ending;
  for (auto it = m_held.begin(); it != m_held.end();) {
    // A menu shown at level 1 that runs its own loop hides at level 2 and stays held until the
    // level is 1 again; one without a loop hides at level 1 and goes at once.
    if (it->hidden && level <= it->loopLevel) {
      // Otherwise a menu shown repeatedly would gather one more destroyed connection each time.
      disconnect(it->gone);
      ending.push_back(std::move(it->scope));
      it = m_held.erase(it);
    } else {
      ++it;
    }
  }
  const bool waiting = std::any_of(m_held.begin(), m_held.end(), [](const CHeld& h) { return h.hidden; });
  // The flag keeps a single timer pending, and the check repeats every 10 ms while a hidden entry
  // remains.
  if (waiting && !m_retrying) {
    m_retrying = true;
    QTimer::singleShot(10, this, [this] {
      m_retrying = false;
      EndReturned();
    });
  }
  // Last, outside the list: a close that waited may run now.
  ending.clear();
}
