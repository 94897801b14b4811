#pragma once
// QThreads of a test's own, ended and waited for when the scope ends, on
// every way out of the test (a failed assertion too): a QThread destroyed
// while it runs ends the whole test program. Declared after the objects the
// threads run, so that those go only once their threads have ended.
#include <QThread>

#include <initializer_list>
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

}  // namespace korvtest
