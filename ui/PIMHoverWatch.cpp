#include "PIMHoverWatch.h"

#include <QEvent>
#include <QWidget>

CPIMHoverWatch::CPIMHoverWatch(QWidget* watched, std::function<void()> onRest, int delayMs)
    : QObject(watched), m_onRest(std::move(onRest)) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(delayMs);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    if (m_onRest) m_onRest();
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
