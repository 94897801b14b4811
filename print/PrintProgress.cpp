#include "PrintProgress.h"

#include "NestedLoopScope.h"
#include "PrintProgressBox.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

int g_moment = -1;
std::function<void(int)> g_hook;

int Moment() { return g_moment >= 0 ? g_moment : kPrintBoxMomentMs; }

}  // namespace

void SetPrintBoxMoment(int ms) { g_moment = ms; }
void SetPrintProgressHook(std::function<void(int page)> hook) { g_hook = std::move(hook); }

CPrintProgress::CPrintProgress(QWidget* owner) : m_owner(owner), m_clock(std::make_unique<QElapsedTimer>()) {
  m_clock->start();
}

CPrintProgress::~CPrintProgress() {
  if (!m_loop) return;
  QApplication::restoreOverrideCursor();
  delete m_box.data();
  m_loop.reset();  // a close held meanwhile runs as the caller's bracket ends
}

bool CPrintProgress::Page(int page) {
  if (m_stopped) return false;
  // Only a program with windows has a box to show.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  if (!m_loop) {
    if (m_clock->elapsed() < Moment()) return true;
    m_loop = std::make_unique<CNestedLoopScope>(m_owner);
    m_box = new CPrintProgressBox(m_owner);
    QObject::connect(m_box, &CPrintProgressBox::stopped, m_box, [this] { m_stopped = true; });
    // The box is an answer to wait for, not a wait cursor's.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_box->show();
  }
  if (m_box) m_box->SetPage(page);
  QApplication::processEvents(QEventLoop::AllEvents);
  if (g_hook && m_box && !m_stopped) {
    g_hook(page);
    QApplication::processEvents(QEventLoop::AllEvents);
  }
  // The window is to close (the suite is going): the job ends here.
  if (m_loop->CloseWaiting()) m_stopped = true;
  return !m_stopped;
}
