// The duplicate check: opened from the program's window, its conditions
// answered with the pointer (action items only, 実行), the duplicates it
// lists deleted all but one with 一括削除, and the result closed.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using korvtest::WaitFor;

namespace {

QPushButton* Button(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

QWidget* ResultWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ(ｱｸｼｮﾝﾘｽﾄ)"))) return w;
  return nullptr;
}

class CDupCheckSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  // The check run from the program's window on action items alone, as a
  // person answers its conditions; the action result list it opens, null
  // (with a failure) when none came.
  QWidget* RunOnActions() {
    bool answered = false;
    m_run.WithModal([&] { ClickOpenInHost(WindowKind_DupCheck); },
                    [&](QWidget* dialog) {
                      QString why;
                      for (auto* box : dialog->findChildren<QCheckBox*>()) {
                        const bool wanted = box->text() == QStringLiteral("ｱｸｼｮﾝﾘｽﾄ");
                        if (box->isChecked() != wanted) {
                          EXPECT_TRUE(userway::Click(box, QPoint(6, box->height() / 2), Qt::LeftButton, {}, &why))
                              << why.toStdString();
                        }
                      }
                      QPushButton* run = Button(dialog, QStringLiteral("実行"));
                      ASSERT_NE(run, nullptr);
                      answered = userway::Click(run, run->rect().center(), Qt::LeftButton, {}, &why);
                      EXPECT_TRUE(answered) << why.toStdString();
                    });
    if (!answered) {
      ADD_FAILURE() << "the conditions were not answered";
      return nullptr;
    }
    QWidget* result = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (result = ResultWindow()) != nullptr; })) << "no result list";
    return result;
  }

  void Run() {
    auto milk = [](CULDAObj& obj) {
      obj.SetMemo(Utf8ToCp932("牛乳を買う"));
      obj.SetPriority(2);
    };
    for (int i = 0; i < 3; ++i) PutRecord(FUKURO_ACTION, TIPFLAG_ACTION, milk);
    PutRecord(FUKURO_ACTION, TIPFLAG_ACTION, [](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932("本を返す")); });
    ASSERT_EQ(Count(FUKURO_ACTION), 4);

    QWidget* result = RunOnActions();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->windowTitle().endsWith(QStringLiteral(" - Korvastel"))) << result->windowTitle().toStdString();
    auto* tree = result->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 3);

    QPushButton* bulk = Button(result, QStringLiteral("一括削除"));
    ASSERT_NE(bulk, nullptr);
    QString why;
    // Under a window manager the result may open beneath the program's
    // window: the person brings it to the front first.
    EXPECT_TRUE(userway::Activate(result, &why)) << why.toStdString();
    ASSERT_TRUE(userway::Click(bulk, bulk->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_TRUE(WaitFor([&] { return Count(FUKURO_ACTION) == 2; })) << "the duplicates were not reduced to one";

    QPointer<QWidget> window = result;
    QPushButton* close = Button(result, QStringLiteral("閉じる"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(userway::Click(close, close->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_TRUE(Closed(window));
  }
};

}  // namespace

void RunDupCheckSteps(CSuiteRun& run) { CDupCheckSteps(run).Run(); }

QWidget* RunActionDupCheck(CSuiteRun& run) { return CDupCheckSteps(run).RunOnActions(); }
