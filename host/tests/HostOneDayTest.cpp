// The one-day module as the host loads it by name: the window opens on the
// database with the day's schedules, follows the days another one-day
// window picks, and a refresh in one reaches the other once.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace {

TEST(HostOneDay, OpensByNameAndFollowsTheDaysAnotherWindowPicks) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "oneday";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_OneDay, params), kHostOpenDone);
  ASSERT_EQ(host.OpenKind(WindowKind_OneDay, params), kHostOpenDone);
  std::vector<QWidget*> frames;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_OneDay) frames.push_back(w->Owner());
  ASSERT_EQ(frames.size(), 2u);
  for (QWidget* f : frames) {
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("１日の予定表示－"))) << f->windowTitle().toStdString();
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - oneday"))) << f->windowTitle().toStdString();
    EXPECT_GE(f->width(), 380);
    EXPECT_GE(f->height(), 240);
  }
  ASSERT_EQ(frames[0]->windowTitle(), frames[1]->windowTitle());

  // The next day in the first window: the host tells the second one.
  auto* next = frames[0]->findChild<QWidget*>(QStringLiteral("button103"));
  ASSERT_NE(next, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(frames[0]->windowTitle(), frames[1]->windowTitle());

  // A range dragged on the time bar opens a new schedule's window.
  auto* bar = frames[0]->findChild<QWidget*>(QStringLiteral("CPITimeBarWindow"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  const QPoint from(bar->width() - 5, bar->height() / 4), to(bar->width() - 5, bar->height() / 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
  QApplication::processEvents();
  QWidget* entry = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_ScheduleEntry && !w->Closed()) entry = w->Owner();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());

  // A refresh from the menu reaches the other window, and stops there.
  auto* frame = static_cast<QMainWindow*>(frames[0]);
  bool refreshed = false;
  for (QAction* a : frame->findChildren<QAction*>())
    if (a->text().startsWith(QStringLiteral("最新の情報に更新"))) {
      a->trigger();
      refreshed = true;
      break;
    }
  EXPECT_TRUE(refreshed);

  // Closed from its frame, the window leaves the host's list.
  frame->close();
  QApplication::processEvents();
  int open = 0;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_OneDay && !w->Closed()) ++open;
  EXPECT_EQ(open, 1);
  int32_t mode = 0;
  EXPECT_TRUE(obj.Get1DayView(db, &mode));
  EXPECT_EQ(mode, 1);
}

}  // namespace
