#pragma once
// A wait under test that nothing would end holds the test for ever: a
// rescue ends it after ms of the event loop (resumes a stopped peer, posts
// the answer it waits for, leaves the loop), and Fired() lets the test fail
// on it. The rescue is called off when the scope ends or at Stop().
#include <QTimer>

#include <functional>

namespace korvtest {

class CRescue {
 public:
  CRescue(int ms, std::function<void()> rescue) : m_rescue(std::move(rescue)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      m_fired = true;
      m_rescue();
    });
    m_timer.start(ms);
  }
  CRescue(const CRescue&) = delete;
  CRescue& operator=(const CRescue&) = delete;

  void Stop() { m_timer.stop(); }
  bool Fired() const { return m_fired; }

 private:
  std::function<void()> m_rescue;
  QTimer m_timer;
  bool m_fired = false;
};

}  // namespace korvtest
