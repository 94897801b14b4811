#include "PrintProgress.h"

#include "NestedLoopScope.h"
#include "PrintProgressBox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace {

// Within a read or a page, how often the events are let through once the
// box is up: often enough for the box to answer at once, seldom enough that
// a step costs a clock's reading and no more.
constexpr int kTurnMs = 40;

int g_moment = -1;
std::function<void(int)> g_pageHook;
std::function<void()> g_workHook;

int Moment() { return g_moment >= 0 ? g_moment : kPrintBoxMomentMs; }
// A moment shorter than a turn (a test's) makes the turns as short.
int Turn() { return std::min(kTurnMs, Moment()); }

}  // namespace

void SetPrintBoxMoment(int ms) { g_moment = ms; }
void SetPrintProgressHook(std::function<void(int page)> hook) { g_pageHook = std::move(hook); }
void SetPrintWorkHook(std::function<void()> hook) { g_workHook = std::move(hook); }

CPrintProgress::CPrintProgress(QWidget* owner)
    : m_owner(owner),
      m_clock(std::make_unique<QElapsedTimer>()),
      m_turn(std::make_unique<QElapsedTimer>()),
      m_windows(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
  m_clock->start();
  m_turn->start();
}

CPrintProgress::~CPrintProgress() {
  if (!m_loop) return;
  QApplication::restoreOverrideCursor();
  delete m_box.data();
  m_loop.reset();  // a close held meanwhile runs as the caller's bracket ends
}

bool CPrintProgress::Page(int page) {
  m_page = page;
  return Step(true);
}

bool CPrintProgress::GoOn() { return Step(false); }

bool CPrintProgress::Step(bool newPage) {
  if (m_stopped) return false;
  // Only a program with windows has a box to show.
  if (!m_windows) return true;
  if (!m_loop) {
    if (m_clock->elapsed() < Moment()) return true;
    m_loop = std::make_unique<CNestedLoopScope>(m_owner);
    m_box = new CPrintProgressBox(m_owner);
    QObject::connect(m_box, &CPrintProgressBox::stopped, m_box, [this] { m_stopped = true; });
    // The box is an answer to wait for, not a wait cursor's.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_box->SetPage(m_page);
    m_box->show();
  } else if (!newPage && m_turn->elapsed() < Turn()) {
    return true;
  }
  m_turn->restart();
  if (m_box) m_box->SetPage(m_page);
  QApplication::processEvents(QEventLoop::AllEvents);
  if (m_box && !m_stopped && (newPage ? static_cast<bool>(g_pageHook) : static_cast<bool>(g_workHook))) {
    newPage ? g_pageHook(m_page) : g_workHook();
    QApplication::processEvents(QEventLoop::AllEvents);
  }
  // The window is to close (the suite is going): the job ends here.
  if (m_loop->CloseWaiting()) m_stopped = true;
  return !m_stopped;
}
