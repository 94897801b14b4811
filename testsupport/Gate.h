#pragma once
// A gate between a test's threads (or a test and the code it holds at a
// seam): one side waits until the other opens it, so that an interleaving
// is ordered on purpose and never by a clock. Once open it stays open: a
// gate opened before anyone waits lets every wait through. The limit of a
// wait is there only so that a test that failed elsewhere (and will never
// open the gate) ends instead of hanging; passing never depends on it.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvtest {

class CGate {
 public:
  CGate() = default;
  CGate(const CGate&) = delete;
  CGate& operator=(const CGate&) = delete;

  void Open() {
    {
      std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_opened.notify_all();
  }
  bool IsOpen() {
    std::lock_guard lock(m_mutex);
    return m_open;
  }
  // Waits until the gate is open: false when it was not opened within limit.
  bool Wait(std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    std::unique_lock lock(m_mutex);
    return m_opened.wait_for(lock, limit, [this] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_opened;
  bool m_open = false;
};

}  // namespace korvtest
