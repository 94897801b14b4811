#pragma once
// Watches one widget for the mouse coming to rest on it: when the pointer
// has entered (or moved within) the widget and stays still there for the
// delay, the callback runs once; a move re-arms it, a press or leaving
// disarms it, and a pointer that is elsewhere when the delay ends runs
// nothing.
// The library's controls use it to ask their owners for balloon tips.
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

class CPIMHoverWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultDelayMs = 400;
  CPIMHoverWatch(QWidget* watched, std::function<void()> onRest, int delayMs = kDefaultDelayMs);

  bool IsArmed() const { return m_timer.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> m_onRest;
  QTimer m_timer;
};
