#include "WorkSteps.h"

#include "NestedLoopScope.h"
#include "PIMListWaitBox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// How often the events are let through once the box is up: often enough
// for the box to answer at once, seldom enough that a step costs a clock's
// reading and no more.
constexpr int kTurnMs = 40;

int g_moment = -1;
std::function<void(CPIMListWaitBox*)> g_hook;

}  // namespace

void SetWorkBoxMoment(int ms) { g_moment = ms; }
void SetWorkStepHook(std::function<void(CPIMListWaitBox*)> hook) { g_hook = std::move(hook); }

CWorkSteps::CWorkSteps(QWidget* owner, QString what, BoxMaker makeBox)
    : m_owner(owner),
      m_what(std::move(what)),
      m_makeBox(std::move(makeBox)),
      m_clock(std::make_unique<QElapsedTimer>()),
      m_turn(std::make_unique<QElapsedTimer>()),
      m_momentMs(g_moment >= 0 ? g_moment : kWorkBoxMomentMs),
      m_windows(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
  m_show = [this](CPIMListWaitBox* box) { box->SetProgress(m_done, m_total); };
  m_hook = [](CPIMListWaitBox* box) {
    if (!g_hook) return;
    g_hook(box);
    QApplication::processEvents(QEventLoop::AllEvents);
  };
  m_clock->start();
  m_turn->start();
}

CWorkSteps::~CWorkSteps() {
  if (!m_loop) return;
  QApplication::restoreOverrideCursor();
  delete m_box.data();
  m_loop.reset();  // a close held meanwhile runs as the caller's work ends
}

void CWorkSteps::SetProgress(int64_t done, int64_t total) {
  m_done = done;
  m_total = total;
}

RecordSteps CWorkSteps::Asking() {
  return [this](int64_t done, int64_t total) {
    SetProgress(done, total);
    return GoOn();
  };
}

bool CWorkSteps::Step(bool turnNow) {
  if (m_stopped) return false;
  // Only a program with windows has a box to show.
  if (!m_windows) return true;
  if (!m_loop) {
    if (m_clock->elapsed() < m_momentMs) return true;
    m_loop = std::make_unique<CNestedLoopScope>(m_owner);
    m_box = m_makeBox ? m_makeBox(m_owner) : new CPIMListWaitBox(m_owner, m_what);
    QObject::connect(m_box, &CPIMListWaitBox::stopped, m_box, [this] { m_stopped = true; });
    // The box is an answer to wait for, not a wait cursor's.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_show(m_box);
    m_box->show();
  } else if (!turnNow && m_turn->elapsed() < std::min(kTurnMs, m_momentMs)) {
    // A moment shorter than a turn (a test's) makes the turns as short.
    return true;
  }
  m_turn->restart();
  if (m_box) m_show(m_box);
  QApplication::processEvents(QEventLoop::AllEvents);
  if (m_box && !m_stopped && m_hook) m_hook(m_box);
  // The window is to close (the suite is going): the work ends here.
  if (m_loop->CloseWaiting()) m_stopped = true;
  return !m_stopped;
}
