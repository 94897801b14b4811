#pragma once
// Answers a modal window once it shows, as a person at the screen would:
// the answer runs on the application's active modal widget when it is a T,
// at the first turn the modal's own event loop gives; it runs once, and the
// watch gives up after ms milliseconds. Arm it before the command that
// opens the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace korvtest {

template <class T = QWidget>
void WhenModal(std::function<void(T*)> answer, int ms = 10000) {
  // The watch holds itself only weakly (a strong hold would be a cycle that
  // is never freed); each pending timer holds it strongly until it runs.
  auto watch = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = watch;
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  *watch = [self, answer = std::move(answer), since, ms] {
    if (T* modal = dynamic_cast<T*>(QApplication::activeModalWidget())) {
      answer(modal);
      return;
    }
    if (since->elapsed() > ms) return;
    if (auto again = self.lock()) QTimer::singleShot(10, [again] { (*again)(); });
  };
  QTimer::singleShot(0, [watch] { (*watch)(); });
}

}  // namespace korvtest
