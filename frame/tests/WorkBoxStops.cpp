#include "WorkBoxStops.h"

#include "UserWay.h"
#include "WorkBox.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QWindow>

#include <gtest/gtest.h>

namespace userway {

const std::vector<SWorkBoxStop>& WorkBoxStops() {
  static const std::vector<SWorkBoxStop> stops = {
      {"its button",
       [](CWorkBox*, QAbstractButton* button) {
         ASSERT_NE(button, nullptr);
         QString why;
         EXPECT_TRUE(Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
       }},
      // Esc in the box is a person's stop too: it must not hide the box with
      // the work going on.
      {"Esc",
       [](CWorkBox* box, QAbstractButton*) {
         QString why;
         EXPECT_TRUE(PressKeys(box, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
       }},
      {"the box's close", [](CWorkBox* box, QAbstractButton*) { box->windowHandle()->close(); }},
  };
  return stops;
}

}  // namespace userway
