#include "NestedWait.h"

#include "PIMListWaitBox.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

void CNestedWait::ShowBoxAfterMoment(QWidget* parent, QString title, QString what, std::function<void()> stop) {
  m_box = {parent, std::move(title), std::move(what), std::move(stop)};
  m_boxWanted = true;
}

int CNestedWait::Run(QObject* owner, int tickMs, QEventLoop::ProcessEventsFlags flags) {
  if (m_ended) return m_result;
  QEventLoop loop;
  m_loop = &loop;
  m_flags = flags;
  if (tickMs > 0) m_timerId = owner->startTimer(tickMs);
  QPointer<CPIMListWaitBox> box;
  bool cursorSet = false;
  QTimer moment;
  // Only a program with windows has a box to show.
  if (m_boxWanted && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, [&] {
      if (m_ended) return;
      box = new CPIMListWaitBox(m_box.parent, m_box.what);
      box->setWindowTitle(m_box.title);
      QObject::connect(box, &CPIMListWaitBox::stopped, box, [this] {
        if (!m_ended && m_box.stop) m_box.stop();
      });
      // The box is an answer to wait for, not a wait cursor's.
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      cursorSet = true;
      box->show();
      if (m_flags & QEventLoop::ExcludeUserInputEvents) {
        m_flags &= ~QEventLoop::ProcessEventsFlags(QEventLoop::ExcludeUserInputEvents);
        m_widened = true;
        loop.exit(0);
      }
    });
    moment.start(kLinkWaitBoxMomentMs);
  }
  // A loop left only to take input runs again; any other end of it (the
  // wait's, or the application's own exit) ends the wait's loop.
  do {
    m_widened = false;
    loop.exec(m_flags);
  } while (m_widened && !m_ended);
  moment.stop();
  if (cursorSet) QApplication::restoreOverrideCursor();
  delete box.data();
  m_loop = nullptr;
  if (m_timerId) owner->killTimer(m_timerId);
  m_timerId = 0;
  return m_result;
}

void CNestedWait::End(int result) {
  if (m_ended) return;
  m_ended = true;
  m_result = result;
  if (m_loop) m_loop->exit(0);
}
