#include "HostEventPump.h"

#include "Host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

CHostEventPump::CHostEventPump(CHost& host) : m_host(host) {
  if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            &CHostEventPump::OnAboutToBlock);
}

CHostEventPump::~CHostEventPump() {
  if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool CHostEventPump::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      // Qt hands an unused key event on to each parent in turn and shows it
      // to this filter every time; the modules see it once, at the widget it
      // was addressed to (the parents of the focus widget are skipped).
      if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != widget && widget->isAncestorOf(focus)) break;
        if (m_host.RouteMessage(watched, event)) return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void CHostEventPump::OnAboutToBlock() {
  // An idle handler that spins a local loop would come back here.
  if (m_inIdle) return;
  m_inIdle = true;
  m_host.RunIdle();
  m_inIdle = false;
}
