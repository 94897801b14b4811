// The schedule module as the host loads it by name: both windows open on a
// seeded database, the list shows the entry and the entry window shows it.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "CommandFrame.h"
#include "HostIds.h"
#include "HostSettings.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableView>

#include <optional>

namespace {

// One database id ties the steps together: a record is stored directly through the data object,
// then the host opens both windows on that id and the test reads their widgets.
TEST(HostSchedule, OpensTheListAndTheEntryWindowByName) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "seeded";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t id = 0;
  {
    // The inner block ends this scope object before the host opens windows on the same database.
    CFukuroScope lock(obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    ASSERT_TRUE(obj.SetStartTime(CPIMTime(2030, 3, 3, 9, 0, 0), 2));
    ASSERT_TRUE(obj.SetEndTime(CPIMTime(2030, 3, 3, 10, 0, 0), 2));
    // The memo is handed over in code page 932, while the entry window's field is later compared
    // as Unicode text, so the check covers the conversion both ways.
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("会議")));
    ASSERT_EQ(obj.PutTip(db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  // An error the host reports fails the test even where the call itself returns the expected
  // result.
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams list;
  list.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_ScheduleList, list), kHostOpenDone);
  CWindowParams entry;
  entry.databaseId = db;
  // The id PutTip filled in selects the stored record for the entry window.
  entry.props[HostProp_RecordId] = id;
  ASSERT_EQ(host.OpenKind(WindowKind_ScheduleEntry, entry), kHostOpenDone);

  QWidget* listFrame = nullptr;
  QWidget* entryFrame = nullptr;
  // Windows are picked by kind, so the order in which the host lists them does not matter.
  for (auto* w : host.Windows()) {
    if (w->Kind() == WindowKind_ScheduleList) listFrame = w->Owner();
    if (w->Kind() == WindowKind_ScheduleEntry) entryFrame = w->Owner();
  }
  ASSERT_NE(listFrame, nullptr);
  ASSERT_NE(entryFrame, nullptr);
  EXPECT_TRUE(listFrame->isVisible());
  EXPECT_TRUE(entryFrame->isVisible());
  EXPECT_TRUE(listFrame->windowTitle().startsWith(QStringLiteral("スケジュールリスト－")));
  auto* rows = listFrame->findChild<QTableView*>();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->model()->rowCount(), 1);
  bool memoShown = false;
  // The window may hold several text fields; one that is visible and holds exactly the memo is
  // enough.
  for (auto* memo : entryFrame->findChildren<QPlainTextEdit*>())
    if (memo->isVisible() && memo->toPlainText() == QStringLiteral("会議")) memoShown = true;
  EXPECT_TRUE(memoShown);
  // Closing from the host.
  static_cast<QMainWindow*>(listFrame)->close();
  QApplication::processEvents();
  // Passes whether the host has already dropped the list window or still lists it, as long as a
  // listed one reports itself closed.
  for (auto* w : host.Windows()) {
    if (w->Kind() == WindowKind_ScheduleList) {
      EXPECT_TRUE(w->Closed());
    }
  }
}

// A new entry asked for from the list ("新規") never opens exactly over the
// list; a remembered placement still wins unless it would.
TEST(HostSchedule, ANewEntryWindowOpensBesideTheListUnlessPlacedElsewhere) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "placed";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  // A fixed corner makes the last case's remembered placement, also at 10,20, land on the list.
  params.props[HostProp_WindowLeft] = 10;
  params.props[HostProp_WindowTop] = 20;
  ASSERT_EQ(host.OpenKind(WindowKind_ScheduleList, params), kHostOpenDone);
  auto* list = static_cast<CCommandFrame*>(host.Windows().back()->Owner());
  // The frame's geometry is dependable only once the window is on screen, so wait before
  // measuring.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  const QRect listRect = list->frameGeometry();
  ASSERT_EQ(listRect.topLeft(), QPoint(10, 20));

  struct Case {
    const char* what;
    std::optional<CPlacement> remembered;
    bool besideTheList;  // else where remembered
  };
  const Case cases[] = {
      {"none remembered", std::nullopt, true},
      {"remembered elsewhere", CPlacement{300, 200, 400, 420}, false},
      {"remembered exactly over the list", CPlacement{10, 20, 400, 420}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written in each round, with a default placement standing for none, so nothing an earlier
    // round left behind decides this one.
    HostSettings::WritePlacement(WindowKind_ScheduleEntry, c.remembered.value_or(CPlacement{}));
    ASSERT_TRUE(list->RunCommand(1007));
    QWidget* entry = host.Windows().back()->Owner();
    ASSERT_EQ(host.Windows().back()->Kind(), WindowKind_ScheduleEntry);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry));
    const QRect entryRect = entry->frameGeometry();
    EXPECT_NE(entryRect, listRect);
    // Stricter than the check above: a window of another size at the same corner would pass that
    // one but fails here.
    EXPECT_NE(entryRect.topLeft(), listRect.topLeft());
    // Beside means wholly to the right of the list, or stepped 28 pixels right and down: from
    // 10,20 that is 38,48.
    if (c.besideTheList)
      EXPECT_TRUE(entryRect.left() > listRect.right() || entryRect.topLeft() == listRect.topLeft() + QPoint(28, 28))
          << entryRect.left() << "," << entryRect.top();
    else
      EXPECT_EQ(entryRect.topLeft(), QPoint(300, 200));
    static_cast<QMainWindow*>(entry)->close();
    // Lets the close finish before the next round writes its placement and takes the last window
    // as the new entry.
    QApplication::processEvents();
  }
}

}  // namespace
