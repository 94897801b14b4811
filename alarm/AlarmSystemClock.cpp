#include "AlarmSystemClock.h"

#include "LocalClock.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
constexpr int kDriftCheckMs = 30000;
constexpr int64_t kDriftToleranceMs = 2000;
}  // namespace

CSystemAlarmClock::CSystemAlarmClock(QObject* parent) : QObject(parent) {
  m_monotonic.start();
  m_wallAtStartMs = QDateTime::currentMSecsSinceEpoch();
  m_timerFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (m_timerFd >= 0) {
    m_notifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnCancelOnSet(); });
    ArmCancelOnSet();
  }
  m_driftTimer = new QTimer(this);
  connect(m_driftTimer, &QTimer::timeout, this, [this] { CheckDrift(); });
  m_driftTimer->start(kDriftCheckMs);
}

CSystemAlarmClock::~CSystemAlarmClock() {
  delete m_notifier;
  if (m_timerFd >= 0) close(m_timerFd);
}

void CSystemAlarmClock::ArmCancelOnSet() {
  // An expiry far in the future: the timer exists only to be cancelled.
  itimerspec armAt{};
  armAt.it_value.tv_sec = INT32_MAX;
  timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &armAt, nullptr);
}

void CSystemAlarmClock::OnCancelOnSet() {
  uint64_t expirations = 0;
  const ssize_t n = read(m_timerFd, &expirations, sizeof expirations);
  const bool cancelled = n < 0 && errno == ECANCELED;
  ArmCancelOnSet();
  if (cancelled) {
    m_monotonic.restart();
    m_wallAtStartMs = QDateTime::currentMSecsSinceEpoch();
    ClockChanged();
  }
}

void CSystemAlarmClock::CheckDrift() {
  const int64_t wall = QDateTime::currentMSecsSinceEpoch() - m_wallAtStartMs;
  const int64_t mono = m_monotonic.elapsed();
  const int64_t drift = wall - mono;
  m_monotonic.restart();
  m_wallAtStartMs = QDateTime::currentMSecsSinceEpoch();
  if (drift > kDriftToleranceMs || drift < -kDriftToleranceMs) ClockChanged();
}

int64_t CSystemAlarmClock::NowMs() {
  // One reading of the clock, counted as the kit counts its now: the wall
  // clock's fields, so the daylight shift in effect is added to the instant.
  const int64_t ms = CLocalClock::NowMs();
  const int64_t second = ms / 1000;
  const int64_t wall = second + CLocalClock::StandardOffset() - CLocalClock::OffsetAt(second);
  return wall * 1000 + ms % 1000;
}

bool CSystemAlarmClock::SetTimer(uint32_t id, int64_t elapseMs) {
  if (elapseMs < 0 || elapseMs > INT_MAX) return false;
  auto& timer = m_timers[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] {
      Fire(id);
      // Gone once fired, unless the handler set this id again.
      auto it = m_timers.find(id);
      if (it != m_timers.end() && !it->second->isActive()) {
        it->second.release()->deleteLater();
        m_timers.erase(it);
      }
    });
  }
  timer->start(static_cast<int>(elapseMs));
  return timer->isActive();
}

void CSystemAlarmClock::KillTimer(uint32_t id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  it->second->stop();
  // The timer may be the one whose timeout runs now: it goes later.
  it->second.release()->deleteLater();
  m_timers.erase(it);
}
