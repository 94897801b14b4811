#pragma once
// Short forms of the user's-way steps the address window tests take: a
// click in the middle of a widget (or at a point of it) through the window
// system, the pointer coming to rest on a widget, and text typed key by key
// into whatever has the focus. A step that cannot be taken fails the test
// with the reason.
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>
#include <QWidget>

namespace addresstest {

inline bool ClickOn(QWidget* widget, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton) {
  QString why;
  const bool done = userway::Click(widget, at.x() < 0 ? widget->rect().center() : at, button, {}, &why);
  if (!done) ADD_FAILURE() << why.toStdString();
  return done;
}

// The pointer comes to rest at `at` of widget, which must be what lies
// under the point (another window or a balloon there fails).
inline bool RestOn(QWidget* widget, QPoint at) {
  QString why;
  const bool done = userway::Move(widget, at, Qt::NoButton, &why);
  if (!done) ADD_FAILURE() << why.toStdString();
  return done;
}

inline bool TypeKeys(QWidget* window, const QString& text) {
  for (const QChar c : text) {
    QString why;
    if (!userway::PressKeys(window, QKeySequence(QString(c)), &why)) {
      ADD_FAILURE() << "typing " << QString(c).toStdString() << ": " << why.toStdString();
      return false;
    }
  }
  return true;
}

}  // namespace addresstest
