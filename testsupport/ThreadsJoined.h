#pragma once
// Threads of a test's own, ended and waited for when the scope ends, on
// every way out of the test (a failed assertion too): a QThread destroyed
// while it runs, or a std::thread destroyed unjoined, ends the whole test
// program. Declared after the objects the threads use, so that those go
// only once their threads have ended.
#include <QThread>

#include <functional>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

namespace korvtest {

class CThreadsJoined {
 public:
  CThreadsJoined(std::initializer_list<QThread*> threads) : m_threads(threads) {}
  ~CThreadsJoined() {
    for (QThread* thread : m_threads) {
      thread->quit();
      thread->wait();
    }
  }
  CThreadsJoined(const CThreadsJoined&) = delete;
  CThreadsJoined& operator=(const CThreadsJoined&) = delete;

 private:
  std::vector<QThread*> m_threads;
};

// A std::thread of a test's own, joined when the scope ends. release runs
// before the join: a thread that may stand at a gate of the test's (a seam
// of the code it runs) is let go, so that a test that fails half-way never
// waits for it for ever.
class CJoinedThread {
 public:
  template <class Body>
  explicit CJoinedThread(Body&& body, std::function<void()> release = {})
      : m_release(std::move(release)), m_thread(std::forward<Body>(body)) {}
  ~CJoinedThread() { Join(); }
  CJoinedThread(const CJoinedThread&) = delete;
  CJoinedThread& operator=(const CJoinedThread&) = delete;

  // Lets the thread go (release) and waits for its end; once only.
  void Join() {
    if (!m_thread.joinable()) return;
    if (m_release) m_release();
    m_thread.join();
  }

 private:
  std::function<void()> m_release;
  std::thread m_thread;
};

}  // namespace korvtest
