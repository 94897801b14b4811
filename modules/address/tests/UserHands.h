#pragma once
// Short forms of the user's-way steps the address window tests take: a
// click in the middle of a widget (or at a point of it) through the window
// system, the pointer coming to rest on a widget, and text typed key by key
// into whatever has the focus. A step that cannot be taken fails the test
// with the reason.
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTest>
#include <QString>
#include <QWidget>

namespace addresstest {

inline bool ClickOn(QWidget* widget, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton) {
  QString why;
  const bool done = userway::Click(widget, at.x() < 0 ? widget->rect().center() : at, button, {}, &why);
  if (!done) ADD_FAILURE() << why.toStdString();
  return done;
}

// The pointer comes to rest at `at` of widget: the widget must be what lies
// under the point (another window or a balloon there fails), and the move
// reaches it through its window, as the window system hands it on.
inline bool RestOn(QWidget* widget, QPoint at) {
  QWidget* under = userway::WidgetAt(widget->mapToGlobal(at));
  if (under != widget && !widget->isAncestorOf(under)) {
    ADD_FAILURE() << "the pointer meets " << userway::Describe(under).toStdString() << ", not "
                  << userway::Describe(widget).toStdString();
    return false;
  }
  QTest::mouseMove(widget, at);
  return true;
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
