#pragma once
// Counts how often the wait box (CPIMListWaitBox) is raised over the other
// windows while the counter lives: each raise sends the box a z-order
// change. A box raised with no new window to stand over is a request the
// window manager works through for nothing.
#include "PIMListWaitBox.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace userway {

class CWaitBoxRaises : public QObject {
 public:
  CWaitBoxRaises() { qApp->installEventFilter(this); }
  ~CWaitBoxRaises() override { qApp->removeEventFilter(this); }
  CWaitBoxRaises(const CWaitBoxRaises&) = delete;
  CWaitBoxRaises& operator=(const CWaitBoxRaises&) = delete;

  int Count() const { return m_count; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange && qobject_cast<CPIMListWaitBox*>(watched)) ++m_count;
    return false;
  }

 private:
  int m_count = 0;
};

}  // namespace userway
