// The duplicate check as the host opens it: the real module loaded by name
// finds the duplicates of a seeded database and the bulk delete leaves one;
// its windows are gone before the host unloads it. One check at a time:
// the host's 開く while a check searches starts no second one.
#include "BoxRequest.h"
#include "EachPass.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

using korvtest::WaitFor;

QPushButton* ButtonOf(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

QWidget* ResultDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ(ｱｸｼｮﾝﾘｽﾄ)"))) return w;
  return nullptr;
}

TEST(HostDupCheck, FindsAndBulkDeletesDuplicatesOfASeededDatabase) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "seeded";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t ids[3] = {};
  {
    CFukuroScope lock(obj, db, FUKURO_ACTION, CFukuroScope::kLock);
    for (int32_t& id : ids) {
      ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_ACTION));
      ASSERT_TRUE(obj.SetMemo("buy milk"));
      ASSERT_TRUE(obj.SetPriority(2));
      ASSERT_EQ(obj.PutTip(db, FUKURO_ACTION, &id), KIT_OK);
    }
  }
  std::vector<std::string> boxes;
  auto oldAnswerer = SetBoxAnswerer([&boxes](const CBoxRequest& r) {
    boxes.push_back(r.text);
    return r.type & MB_YESNO ? IDYES : r.defaultButton;
  });

  auto host = std::make_unique<CHost>(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host->SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  // The condition dialog: action items only.
  std::function<void()> answer = [&answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, answer);
      return;
    }
    for (auto* box : dialog->findChildren<QCheckBox*>())
      box->setChecked(box->text() == QStringLiteral("ｱｸｼｮﾝﾘｽﾄ"));
    QTest::mouseClick(ButtonOf(dialog, QStringLiteral("実行")), Qt::LeftButton);
  };
  QTimer::singleShot(0, answer);
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host->OpenKind(WindowKind_DupCheck, params), kHostOpenDone);
  ASSERT_TRUE(WaitFor([] { return ResultDialog() != nullptr; }));
  QWidget* result = ResultDialog();
  QPointer<QWidget> resultAlive(result);
  EXPECT_EQ(result->findChild<QTreeWidget*>()->topLevelItemCount(), 3);
  QTest::mouseClick(ButtonOf(result, QStringLiteral("一括削除")), Qt::LeftButton);
  CULDAObj look;
  ASSERT_TRUE(look.Init(nullptr));
  EXPECT_EQ(look.GetTip(db, 0, ids[0]), KIT_OK);
  EXPECT_NE(look.GetTip(db, 0, ids[1]), KIT_OK);
  EXPECT_NE(look.GetTip(db, 0, ids[2]), KIT_OK);
  QTest::mouseClick(ButtonOf(result, QStringLiteral("閉じる")), Qt::LeftButton);
  const auto closed = [&host] {
    for (auto* w : host->Windows())
      if (w->Kind() == WindowKind_DupCheck && !w->Closed()) return false;
    return true;
  };
  // Only the calls the window queued are delivered, not the deletions it
  // left for later: the host ends with the result list still to be deleted,
  // as when the program ends on the turn the window closed. The list goes
  // with the host, while its module's code is still there (left over, it
  // broke the application's own end).
  for (int turn = 0; turn < 100 && !closed(); ++turn) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  ASSERT_TRUE(closed());
  ASSERT_FALSE(resultAlive.isNull());
  host.reset();
  EXPECT_TRUE(resultAlive.isNull());
  SetBoxAnswerer(oldAnswerer);
}

// A shown top-level window with the text (a box's label).
QWidget* ShownWithText(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible())
      for (auto* label : top->findChildren<QLabel*>())
        if (label->text() == text) return top;
  return nullptr;
}

// The suite's window, 重複チェック opened from its list with 開く, the
// addresses checked. While the check searches (its progress up), 開く once
// more: the running check comes forward and no second one starts (before,
// a second run went on inside the first, whose search the suite's close then
// no longer stopped). Then the suite's close: the search ends at its next
// turn, no result list opens, the module goes, every card stays.
TEST(HostDupCheck, OpenDuringTheSearchStartsNoSecondCheckAndTheSuitesCloseStillStopsIt) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "searched";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  // Every card the same; the search gives a turn every 256 cards.
  constexpr int kCards = 256 * 8;
  korvfill::CAddressFields same;
  same.name = "Sato";
  same.reading = "sato";
  ASSERT_EQ(korvfill::FillAddresses(obj, db, kCards, korvfill::Same(same)), KIT_OK);
  std::vector<std::string> boxes;
  auto oldAnswerer = SetBoxAnswerer([&boxes](const CBoxRequest& r) {
    boxes.push_back(r.text);
    return r.defaultButton;
  });

  auto host = std::make_unique<CHost>(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host->SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CHostMainWindow main(*host, nullptr, db);
  main.show();
  auto* kinds = main.findChild<QListWidget*>();
  ASSERT_NE(kinds, nullptr);
  QListWidgetItem* dupCheck = nullptr;
  for (int i = 0; i < kinds->count(); ++i)
    if (kinds->item(i)->data(Qt::UserRole).toInt() == WindowKind_DupCheck) dupCheck = kinds->item(i);
  ASSERT_NE(dupCheck, nullptr);
  QPushButton* open = ButtonOf(&main, QStringLiteral("開く"));
  ASSERT_NE(open, nullptr);
  kinds->scrollToItem(dupCheck);  // as the user scrolls the list to it
  QApplication::processEvents();
  QString why;
  ASSERT_TRUE(userway::Click(kinds->viewport(), kinds->visualItemRect(dupCheck).center(), Qt::LeftButton, {}, &why))
      << why.toStdString();

  // The condition dialog, each time one shows (a second one inside the
  // first run's search included): the first checks the addresses, any
  // other is counted and cancelled.
  int conditionDialogs = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QPushButton* run = dialog ? ButtonOf(dialog, QStringLiteral("実行")) : nullptr;
    if (!run || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    if (++conditionDialogs > 1) {
      dialog->reject();
      return;
    }
    for (auto* box : dialog->findChildren<QCheckBox*>()) box->setChecked(box->text() == QStringLiteral("ｱﾄﾞﾚｽ帳"));
    QString clicked;
    EXPECT_TRUE(userway::Click(run, run->rect().center(), Qt::LeftButton, {}, &clicked)) << clicked.toStdString();
  });
  answer.start(10);

  enum class EStep { kSearching, kOpenedAgain, kClosed } step = EStep::kSearching;
  int turnsAfterClose = 0;
  bool resultShown = false;
  korvtest::CEachPass pass([&](int) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ"))) resultShown = true;
    QWidget* progress = ShownWithText(QStringLiteral("重複チェック中！"));
    if (!progress) return;
    switch (step) {
      case EStep::kSearching: {
        step = EStep::kOpenedAgain;
        QString clicked;
        EXPECT_TRUE(userway::Click(open, open->rect().center(), Qt::LeftButton, {}, &clicked))
            << clicked.toStdString();
        break;
      }
      case EStep::kOpenedAgain:
        step = EStep::kClosed;
        main.close();
        break;
      case EStep::kClosed:
        ++turnsAfterClose;
        break;
    }
  });
  ASSERT_TRUE(userway::Click(open, open->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  const auto gone = [&host] {
    for (auto* w : host->Windows())
      if (w->Kind() == WindowKind_DupCheck && !w->Closed()) return false;
    return true;
  };
  EXPECT_TRUE(WaitFor([&] { return step == EStep::kClosed && gone() && !ShownWithText(QStringLiteral("重複チェック中！")); },
                      60000));
  pass.Stop();
  answer.stop();

  EXPECT_EQ(conditionDialogs, 1) << "開く during the search started a second check";
  EXPECT_EQ(step, EStep::kClosed);
  EXPECT_LE(turnsAfterClose, 1) << "the search went on after the suite's close";
  EXPECT_FALSE(resultShown);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(main.isVisible());
  CSelectTips left;
  ASSERT_EQ(obj.GetTipList(db, FUKURO_ADDRESS, left), KIT_OK);
  EXPECT_EQ(left.GetSize(), kCards);
  SetBoxAnswerer(oldAnswerer);  // the suite's window goes before its host
}

}  // namespace
