#include "PIMHoverWatch.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

CPIMHoverWatch::CPIMHoverWatch(QWidget* watched, std::function<void()> onRest, int delayMs)
    : QObject(watched), m_onRest(std::move(onRest)) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(delayMs);
  connect(&m_timer, &QTimer::timeout, this, [this, watched] {
    // Only where the pointer still rests: a move the window system makes up
    // for a window shown or hidden elsewhere (a balloon) re-arms the watch
    // without the pointer coming back.
    if (!m_onRest || !watched->isVisible()) return;
    if (!watched->rect().contains(watched->mapFromGlobal(QCursor::pos()))) return;
    m_onRest();
  });
  watched->setMouseTracking(true);
  watched->installEventFilter(this);
}

bool CPIMHoverWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
      m_timer.start();
      break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
      m_timer.stop();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
