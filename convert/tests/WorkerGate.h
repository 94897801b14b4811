#pragma once
// A gate on the kit's buffer seam (BufferSeam.h) for the tests that run a
// worker beside the window's thread: the worker is parked at one step each
// time it gets there, until the window's thread has had its turn.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "BufferSeam.h"

namespace csvtest {

// Parks the worker at one step of the buffer seam, each time it gets there,
// until this thread has had its turn.
class CWorkerGate {
 public:
  explicit CWorkerGate(EBufferStep at) : m_at(at), m_window(std::this_thread::get_id()) {
    SetBufferSeam([this](EBufferStep step) { Park(step); });
  }
  ~CWorkerGate() { SetBufferSeam({}); }
  CWorkerGate(const CWorkerGate&) = delete;
  CWorkerGate& operator=(const CWorkerGate&) = delete;

  // When the worker stands at the gate: runs turn on this thread, lets the
  // worker go on and answers true.
  bool TakeTurn(const std::function<void()>& turn) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_parked) return false;
    }
    turn();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parked = false;
    ++m_turns;
    m_changed.notify_all();
    return true;
  }
  int Turns() const { return m_turns; }

 private:
  void Park(EBufferStep step) {
    if (step != m_at || std::this_thread::get_id() == m_window) return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_parked = true;
    m_changed.wait(lock, [this] { return !m_parked; });
  }

  const EBufferStep m_at;
  const std::thread::id m_window;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_parked = false;
  int m_turns = 0;  // this thread's alone
};

}  // namespace csvtest
