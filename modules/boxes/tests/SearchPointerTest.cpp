// The search window's kind buttons under a person's pointer: resting on one
// shows its balloon, and a press at the pointer reaches the button.
#include "CommandFrame.h"
#include "ModuleWindows.h"
#include "SearchCommands.h"
#include "SearchFrames.h"
#include "SearchTestDb.h"
#include "SearchView.h"
#include "ShownBalloon.h"
#include "UserWay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>

namespace searchtest {
namespace {

class SearchPointer : public korvtest::ModuleWindows<SearchDb> {
 protected:
  CSearchView* Open() {
    m_frame = KeepExposed(NewSearchFrame());
    if (!m_frame) return nullptr;
    m_frame->activateWindow();
    return SearchViewOf(m_frame);
  }

  QPointer<CCommandFrame> m_frame;
};

TEST_F(SearchPointer, APressAtThePointerUnderAKindsBalloonReachesTheKindButton) {
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* memo = qobject_cast<QAbstractButton*>(v->Control(SearchCtl_Plan + 2));
  ASSERT_NE(memo, nullptr);
  ASSERT_TRUE(memo->isChecked());
  QString why;
  CPIMBalloon* balloon = korvtest::RestForBalloon(memo, &why);
  ASSERT_NE(balloon, nullptr) << why.toStdString();
  EXPECT_EQ(balloon->text(), QStringLiteral("メモ"));
  EXPECT_FALSE(balloon->geometry().contains(QCursor::pos()));
  ASSERT_TRUE(userway::Click(memo, memo->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_FALSE(memo->isChecked());
}

}  // namespace
}  // namespace searchtest
