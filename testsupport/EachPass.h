#pragma once
// Runs at each pass of this thread's event loop, whoever runs it (a window's
// own loop that lets events through between records counts each turn it
// gives): onPass gets the pass's number, from 1, until Stop. A test orders
// what it does by the turns the code under test gives, never by a clock.
//
// Each pass posts the next one: events posted while a pass runs wait for
// the loop's next turn, so one turn is one pass.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace korvtest {

class CEachPass : public QObject {
 public:
  explicit CEachPass(std::function<void(int)> onPass) : m_onPass(std::move(onPass)) { Post(); }
  void Stop() { m_stopped = true; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kType) return QObject::event(e);
    if (!m_stopped) {
      m_onPass(++m_passes);
      Post();
    }
    return true;
  }

 private:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 77);
  void Post() { QCoreApplication::postEvent(this, new QEvent(kType)); }
  std::function<void(int)> m_onPass;
  int m_passes = 0;
  bool m_stopped = false;
};

}  // namespace korvtest
