#pragma once
// Holds a delete on the removal's thread (RecordRemoval.h) at its first
// report of progress until the test lets it go: the window is looked at
// while the removal stands half-way, whatever the machine's speed.
#include "RecordRemoval.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class CRemovalGate {
 public:
  CRemovalGate() {
    SetRemovalProgressHook([this](int64_t, int64_t) {
      if (m_held.exchange(true)) return;
      std::unique_lock lock(m_mutex);
      // Only so that a test that fails elsewhere does not hang.
      m_opened.wait_for(lock, std::chrono::minutes(2), [this] { return m_open; });
    });
  }
  ~CRemovalGate() {
    Release();
    SetRemovalProgressHook({});
  }
  CRemovalGate(const CRemovalGate&) = delete;
  CRemovalGate& operator=(const CRemovalGate&) = delete;

  // The removal has come to the gate (and waits there until Release).
  bool Held() const { return m_held; }

  void Release() {
    {
      std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_opened.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_opened;
  bool m_open = false;
  std::atomic<bool> m_held{false};
};
