// The calendar module as the host loads it by name: a day picked in one
// calendar window reaches another one as the host's date event, and the
// host answers its settings commands over it.
#include "BoxRequest.h"
#include "CalendarCommands.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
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

// The calendar's 設定 commands are answered by the host over the calendar,
// where the user looks, not over the host's own window (which may lie
// behind or elsewhere); answered, the calendar goes on taking commands.
TEST(HostCalendar, SettingsCommandsShowOverTheCalendarThatAsked) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  int32_t db = 0;
  std::string name = "settings";
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  // The boxes as windows; the first weekday as it was, afterwards.
  struct CKept {
    BoxAnswerer answerer = SetBoxAnswerer({});
    int startDay = GetPartsApp()->GetStartDayOfWeek();
    ~CKept() {
      GetPartsApp()->SetStartDayOfWeek(startDay);
      SetBoxAnswerer(answerer);
    }
  } kept;
  {
    CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
    host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
    CHostMainWindow main(host, nullptr, db);
    main.setGeometry(0, 0, 400, 300);
    main.show();
    CWindowParams params;
    params.databaseId = db;
    ASSERT_EQ(host.OpenKind(WindowKind_Calendar, params), kHostOpenDone);
    auto* frame = qobject_cast<QMainWindow*>(host.Windows().back()->Owner());
    ASSERT_NE(frame, nullptr);
    frame->move(500, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Where a modal window stood and what it said, when it showed.
    struct Shown {
      QWidget* over = nullptr;
      bool inside = false;  // its middle within the calendar's frame
      QString text;
    };
    auto seen = [frame](QWidget* modal) {
      Shown s;
      s.over = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
      s.inside = frame->frameGeometry().contains(modal->frameGeometry().center());
      return s;
    };
    QString why;
    for (UINT command : {CalCmd_HolidaySettings, CalCmd_WeeklyHolidays, CalCmd_Anniversaries}) {
      SCOPED_TRACE(command);
      Shown box;
      korvtest::WhenModal<QMessageBox>([&](QMessageBox* b) {
        box = seen(b);
        box.text = b->text();
        b->buttons().front()->click();
      });
      ASSERT_TRUE(userway::ChooseMenuCommand(frame, command, &why)) << why.toStdString();
      EXPECT_EQ(box.over, frame);
      EXPECT_TRUE(box.inside);
      EXPECT_TRUE(box.text.contains(QString::fromUtf8("編集するウィンドウはありません"))) << box.text.toStdString();
    }
    Shown dialog;
    korvtest::WhenModal<QInputDialog>([&](QInputDialog* d) {
      dialog = seen(d);
      d->setTextValue(QString::fromUtf8("月曜日"));
      d->accept();
    });
    ASSERT_TRUE(userway::ChooseMenuCommand(frame, CalCmd_StartDay, &why)) << why.toStdString();
    EXPECT_EQ(dialog.over, frame);
    EXPECT_TRUE(dialog.inside);
    EXPECT_EQ(GetPartsApp()->GetStartDayOfWeek(), 2);
    // The calendar answers its next command.
    const QString title = frame->windowTitle();
    ASSERT_TRUE(userway::ChooseMenuCommand(frame, CalCmd_Forward3Months, &why)) << why.toStdString();
    EXPECT_NE(frame->windowTitle(), title);
    frame->close();
    QApplication::processEvents();
  }
}

}  // namespace
