/*
 * Finds a visible wait box by its title and presses its stop button through a condition and an
 * action handed to WhenShown, leaving the outcome in the caller's SWaitBoxStop.
 */
#include "WaitBoxStop.h"

#include "PIMListWaitBox.h"
#include "UserWay.h"
#include "WhenShown.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace userway {

CPIMListWaitBox* WaitBoxTitled(const QString& title) {
  // If two visible boxes share the title, the one Qt lists first is taken, and that order is
  // unspecified.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CPIMListWaitBox*>(w); box && box->isVisible() && box->windowTitle() == title)
      return box;
  return nullptr;
}

void StopWaitBoxWhenShown(const QString& title, SWaitBoxStop* stop, int ms) {
  StopWaitBoxWhenShown(title, stop, nullptr, ms);
}

void StopWaitBoxWhenShown(const QString& title, SWaitBoxStop* stop, std::function<bool()> ready, int ms) {
  korvtest::WhenShown([title, ready = std::move(ready)] {
                        // ready is asked before the box is looked up, so it can run with no box
                        // up; an empty ready leaves the title alone to decide.
                        return ready && !ready() ? nullptr : static_cast<QWidget*>(WaitBoxTitled(title));
                      },
                      [stop](QWidget* w) {
                        // The cast holds because WaitBoxTitled returns only what qobject_cast
                        // accepted.
                        auto* box = static_cast<CPIMListWaitBox*>(w);
                        // Read before the click, which may change the text.
                        stop->said = box->Text()->text();
                        QString why;
                        stop->pressed = Click(box->StopButton(), box->StopButton()->rect().center(),
                                              Qt::LeftButton, {}, &why);
                        EXPECT_TRUE(stop->pressed) << why.toStdString();
                      },
                      ms);
}

}  // namespace userway
