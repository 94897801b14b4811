#include "WorkBoxStops.h"

#include "UserWay.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeySequence>

#include <gtest/gtest.h>

namespace userway {

const char* NameOf(EBoxLeave way) {
  switch (way) {
    case EBoxLeave::kButton: return "its button";
    case EBoxLeave::kEscape: return "Esc";
    case EBoxLeave::kClose: return "the title bar's close";
  }
  return "";
}

bool LeaveBox(EBoxLeave way, QWidget* box, QAbstractButton* button) {
  QString why;
  bool reached = false;
  switch (way) {
    case EBoxLeave::kButton:
      reached = button && Click(button, button->rect().center(), Qt::LeftButton, {}, &why);
      break;
    case EBoxLeave::kEscape: reached = PressKeys(box, QKeySequence(Qt::Key_Escape), &why); break;
    case EBoxLeave::kClose: reached = CloseWindow(box, &why); break;
  }
  // What the gesture posted is handed out at once, as after the pointer's
  // events: each way meets the work at the same point.
  QCoreApplication::processEvents();
  EXPECT_TRUE(reached) << NameOf(way) << ": " << why.toStdString();
  return reached;
}

}  // namespace userway
