// Buttons, tab buttons, the tool bar and the balloon as the frames and views
// use them: what their owners hear when the mouse rests, clicks or holds.
#include "APButton.h"
#include "OwnerWindow.h"
#include "PIMBalloon.h"
#include "PIMButton.h"
#include "PIMHoverWatch.h"
#include "PIMStatic.h"
#include "PIMTabButton.h"
#include "PIMToolBar.h"
#include "ToolIcons.h"

#include "CodePage.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTest>
#include <QToolButton>

namespace {

using quenbytest::OwnerWindow;

// The pointer comes to rest on w.
void RestOn(QWidget* w) {
  // The pointer is there, as the enter says (and the move the platform
  // makes of it has come in).
  QCursor::setPos(w->mapToGlobal(QPoint(3, 3)));
  QCoreApplication::processEvents();
  QEnterEvent enter(QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), w->mapToGlobal(QPointF(3, 3)));
  QApplication::sendEvent(w, &enter);
}

using korvtest::WaitFor;

TEST(Buttons, RestingOnAButtonAsksItsOwnerForABalloon) {
  OwnerWindow owner;
  CPIMButton picture(&owner);
  QPixmap up(20, 20), down(20, 20);
  up.fill(Qt::white);
  down.fill(Qt::black);
  ASSERT_TRUE(picture.LoadBitmaps(up, down, QPixmap(), QPixmap()));
  CAPButton text(QString::fromUtf8("ｶﾃｺﾞﾘ"), &owner);
  picture.setGeometry(50, 50, 20, 20);  // away from where the pointer starts
  text.setGeometry(100, 50, 60, 20);
  owner.show();

  RestOn(&picture);
  ASSERT_TRUE(WaitFor([&] { return owner.Of(20).size() == 1; }));
  EXPECT_EQ(owner.Of(20)[0].lParam, reinterpret_cast<LPARAM>(&picture));
  // Leaving before the pointer rests calls off the rest it waited for:
  // nothing will come of it, however late the loop comes round.
  QEvent leave(QEvent::Leave);
  RestOn(&text);
  auto* watch = text.findChild<CPIMHoverWatch*>();
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(watch->IsArmed());
  QApplication::sendEvent(&text, &leave);
  EXPECT_FALSE(watch->IsArmed());
  EXPECT_EQ(owner.Of(20).size(), 1u);

  // The push-like text button keeps its check state.
  QTest::mouseClick(&text, Qt::LeftButton);
  EXPECT_EQ(text.GetCheck(), 1);
  text.SetCheck(0);
  EXPECT_EQ(text.GetCheck(), 0);
}

TEST(Buttons, ATabClickAndAPressAndHoldAreToldApart) {
  OwnerWindow owner;
  CPIMTabButton tab(QString::fromUtf8("か"), 1102, &owner);
  tab.setGeometry(50, 50, 24, 24);
  owner.show();

  QTest::mouseClick(&tab, Qt::LeftButton);
  ASSERT_EQ(owner.Of(17).size(), 1u);
  EXPECT_EQ(owner.Of(17)[0].wParam, 1102u);
  EXPECT_TRUE(owner.Of(16).empty());

  QTest::mousePress(&tab, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return owner.Of(16).size() == 1; }));
  QTest::mouseRelease(&tab, Qt::LeftButton);
  EXPECT_EQ(owner.Of(16)[0].wParam, 1102u);
  EXPECT_EQ(owner.Of(17).size(), 1u);  // the hold was no click

  QTest::mouseClick(&tab, Qt::RightButton);
  EXPECT_EQ(owner.Of(16).size(), 2u);

  // The state is the owner's: it stays as set.
  tab.SetState(1);
  QTest::mouseClick(&tab, Qt::LeftButton);
  EXPECT_EQ(tab.GetState(), 1);
  tab.SetState(0);
  EXPECT_EQ(tab.GetState(), 0);
}

TEST(Buttons, APictureStaticLetsPressesThroughToItsOwner) {
  OwnerWindow owner;
  CPIMStatic handle(&owner);
  handle.setGeometry(10, 10, 20, 20);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  EXPECT_EQ(owner.childAt(15, 15), nullptr);
}

TEST(ToolBar, RestingOnAButtonSendsItsCommandIdToTheFrame) {
  OwnerWindow frame;
  CPIMToolBar bar(&frame);
  bar.move(20, 40);
  QPixmap icon(16, 16);
  icon.fill(Qt::blue);
  ASSERT_TRUE(bar.LoadToolBar({{57723, QIcon(icon), "new"}, {0, {}, {}}, {32778, QIcon(icon), "delete"}}));
  bar.SetWnd(&frame);
  bar.SetCommandState([](UINT id, bool* enabled, bool* checked) {
    if (id != 57723) return false;  // no handler for the others
    *enabled = true;
    *checked = false;
    return true;
  });
  bar.UpdateButtons();
  frame.show();
  EXPECT_TRUE(bar.IsButtonEnabled(57723));
  EXPECT_FALSE(bar.IsButtonEnabled(32778));
  EXPECT_EQ(bar.GetButton(57723)->size(), QSize(30, 21));
  EXPECT_EQ(bar.GetButton(57723)->toolTip(), QStringLiteral("new"));

  RestOn(bar.GetButton(57723));
  ASSERT_TRUE(WaitFor([&] { return frame.Of(32).size() == 1; }));
  EXPECT_EQ(frame.Of(32)[0].wParam, 57723u);

  std::vector<UINT> run;
  QObject::connect(&bar, &CPIMToolBar::commandTriggered, [&](UINT id) { run.push_back(id); });
  QTest::mouseClick(bar.GetButton(57723), Qt::LeftButton);
  QTest::mouseClick(bar.GetButton(32778), Qt::LeftButton);  // disabled: nothing
  EXPECT_EQ(run, std::vector<UINT>{57723});
}

TEST(ToolIcons, EveryKindHasAPictureWithoutATheme) {
  // The offscreen platform has no icon theme: what shows is the drawn picture.
  for (const EToolIcon kind : {EToolIcon::Board, EToolIcon::List, EToolIcon::Close, EToolIcon::New, EToolIcon::Store}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const QIcon icon = ToolIcon(kind);
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(16, 16).toImage();
    int painted = 0;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y) painted += image.pixelColor(x, y).alpha() > 128;
    EXPECT_GT(painted, 20);
  }
  EXPECT_TRUE(ToolIcon(EToolIcon::None).isNull());
}

TEST(Balloon, ShowsItsTextBelowThePointAndHidesOnAnEmptyText) {
  QWidget frame;
  frame.resize(300, 200);
  frame.show();
  CPIMBalloon balloon;
  ASSERT_TRUE(balloon.Create(&frame, nullptr));
  EXPECT_FALSE(balloon.Create(&frame, nullptr));
  balloon.SetOffset(QPoint(0, 36), 6);
  balloon.ShowBalloon(Utf8ToCp932("新規作成"), QPoint(40, 10));
  EXPECT_TRUE(balloon.isVisible());
  EXPECT_EQ(balloon.text(), QString::fromUtf8("新規作成"));
  EXPECT_EQ(balloon.GetOwnerPosition(), QPoint(40, 46));
  balloon.ShowBalloon("", QPoint(0, 0));
  EXPECT_FALSE(balloon.isVisible());
}

}  // namespace

namespace {

TEST(Buttons, ADisabledPictureButtonIsDrawnGreyFromItsUpPicture) {
  QWidget owner;
  CPIMButton picture(&owner);
  QPixmap up(16, 16), down(16, 16);
  up.fill(Qt::black);
  down.fill(Qt::white);
  ASSERT_TRUE(picture.LoadBitmaps(up, down));
  picture.resize(16, 16);
  picture.setEnabled(false);
  const QImage drawn = picture.grab().toImage();
  ASSERT_FALSE(drawn.isNull());
  EXPECT_NE(drawn.pixelColor(8, 8), QColor(Qt::black));  // greyed, not the up picture as it is
}

}  // namespace
