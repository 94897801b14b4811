// The calendar module as the host loads it by name: a day picked in one
// calendar window reaches another one as the host's date event.
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <vector>

namespace {

// The six month boxes of a calendar frame, in their order.
std::vector<QWidget*> MonthBoxes(QWidget* frame) {
  std::vector<QWidget*> boxes;
  for (int k = 1; k <= 6; ++k) boxes.push_back(frame->findChild<QWidget*>(QStringLiteral("month%1").arg(k)));
  return boxes;
}

TEST(HostCalendar, APickedDayMovesTheOtherCalendar) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  int32_t db = 0;
  std::string name = "calendar";
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_Calendar, params), kHostOpenDone);
  ASSERT_EQ(host.OpenKind(WindowKind_Calendar, params), kHostOpenDone);
  std::vector<QWidget*> frames;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_Calendar) frames.push_back(w->Owner());
  ASSERT_EQ(frames.size(), 2u);
  for (QWidget* f : frames) {
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("ｶﾚﾝﾀﾞｰ "))) << f->windowTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  }
  const QString before = frames[1]->windowTitle();

  // The middle of the sixth month of the first window: not shown in the
  // second one's sense, so it moves to that day's quarter.
  QWidget* sixth = MonthBoxes(frames[0])[5];
  ASSERT_NE(sixth, nullptr);
  const QPoint middle(sixth->width() * 9 / 16, sixth->height() * 9 / 14);
  QTest::mouseClick(sixth, Qt::LeftButton, {}, middle);
  QApplication::processEvents();
  EXPECT_NE(frames[1]->windowTitle(), before);
  EXPECT_EQ(frames[0]->windowTitle(), before) << "the picking window does not move";

  // Closed from its frame, the window leaves the host's list.
  static_cast<QMainWindow*>(frames[0])->close();
  QApplication::processEvents();
  int open = 0;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_Calendar && !w->Closed()) ++open;
  EXPECT_EQ(open, 1);
}

}  // namespace
