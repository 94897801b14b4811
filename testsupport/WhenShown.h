#pragma once
// Acts on a window that a call about to be made will show and wait in (a
// modal dialog, a message box, a pop-up menu): from the event loop that
// window runs, once it is up. The call may run events of its own before the
// window shows; the watch waits for it. It gives up after ms milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <memory>

namespace korvtest {

// find answers the window when it is up (null until then); act runs once.
// onItsWay, when given, answers whether the work that ends in the window is
// visibly under way (its progress box up): while it is, the time does not
// run out, so a long work on a slow machine is waited for, not given up on.
inline void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act, int ms = 10000,
                      std::function<bool()> onItsWay = {}) {
  auto* timer = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout,
                   [timer, started, find = std::move(find), act = std::move(act), ms, onItsWay = std::move(onItsWay)] {
    if (onItsWay && onItsWay()) started->restart();
    QWidget* w = find();
    if ((!w || !w->isVisible()) && started->elapsed() < ms) return;
    timer->stop();
    timer->deleteLater();
    if (w && w->isVisible()) act(w);
  });
  timer->start();
}

// The modal window of type T.
template <class T>
void WhenModalShown(std::function<void(T*)> act, int ms = 10000) {
  WhenShown([] { return static_cast<QWidget*>(qobject_cast<T*>(QApplication::activeModalWidget())); },
            [act = std::move(act)](QWidget* w) { act(static_cast<T*>(w)); }, ms);
}

// The pop-up menu that opens.
inline void WhenMenuShown(std::function<void(QMenu*)> act, int ms = 10000) {
  WhenShown([] { return static_cast<QWidget*>(qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
            [act = std::move(act)](QWidget* w) { act(static_cast<QMenu*>(w)); }, ms);
}

}  // namespace korvtest
