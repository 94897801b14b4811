// The frame's tool-bar balloon under a person's pointer: resting on a
// button names it, a press at the pointer reaches the button, and the
// balloon goes once the pointer leaves the button.
#include "CommandFrame.h"
#include "PIMToolBar.h"
#include "ShownBalloon.h"
#include "UserWay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QToolButton>

namespace {

TEST(CommandFrameBalloon, APressAtThePointerReachesTheToolButtonAndLeavingEndsTheBalloon) {
  CCommandFrame frame(QSize(300, 200));
  auto* centre = new QWidget;
  frame.setCentralWidget(centre);
  constexpr UINT kNew = 57600;
  int runs = 0;
  frame.SetCommandHandler([&runs](UINT id) { runs += id == kNew ? 1 : 0; });
  frame.SetCommandState([](UINT id, bool* enabled, bool* checked) {
    *checked = false;
    *enabled = id == kNew;
    return id == kNew;
  });
  frame.LoadToolBar({{kNew, "新規", "新規作成", EToolIcon::None}});
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.activateWindow();
  QToolButton* button = frame.ToolBar()->GetButton(kNew);
  ASSERT_NE(button, nullptr);
  QString why;
  CPIMBalloon* balloon = korvtest::RestForBalloon(button, &why);
  ASSERT_NE(balloon, nullptr) << why.toStdString();
  EXPECT_EQ(balloon->text(), QStringLiteral("新規作成"));
  EXPECT_FALSE(balloon->geometry().contains(QCursor::pos()));
  ASSERT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(userway::Move(centre, centre->rect().center(), Qt::NoButton, &why)) << why.toStdString();
  QApplication::processEvents();
  EXPECT_EQ(korvtest::ShownBalloon(), nullptr);
}

}  // namespace
