// The duplicate check as the host opens it: the real module loaded by name
// finds the duplicates of a seeded database and the bulk delete leaves one;
// its windows are gone before the host unloads it.
#include "BoxRequest.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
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

}  // namespace
