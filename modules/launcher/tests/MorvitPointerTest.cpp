// Programs dropped on the launcher from the desktop, the way the window
// system delivers them, are taken in every view the launcher shows.
#include "AppFiles.h"
#include "MorvitIds.h"
#include "MorvitTestHost.h"
#include "TestDragWindows.h"
#include "UserWay.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <algorithm>

namespace morvittest {
namespace {

using MorvitPointer = MorvitWindow;

TEST_F(MorvitPointer, ADroppedProgramIsTakenInEveryView) {
  CMorvitListView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
  auto* frame = static_cast<CCommandFrame*>(v->window());
  korvtest::CTestDragSource source;
  ASSERT_TRUE(source.Open());
  // Each view after each other one, the icon views before the list that
  // must still take drops after them.
  const std::pair<unsigned, const char*> views[] = {{kCmdLargeIcons, "large"}, {kCmdSmallIcons, "small"},
                                                    {kCmdList, "list"},        {kCmdDetails, "details"},
                                                    {kCmdLargeIcons, "large again"}};
  int n = 0;
  for (const auto& [command, what] : views) {
    SCOPED_TRACE(what);
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(frame, command, &why)) << why.toStdString();
    const std::string name = "tool" + std::to_string(++n);
    MakeProgram(Under("tools/" + name));
    source.OfferFiles(Under("tools"), {name});
    QWidget* target = v->CurrentView()->viewport();
    ASSERT_TRUE(userway::Drag(&source, source.Middle(), target, QPoint(6, 6), Qt::LeftButton, {}, &why))
        << why.toStdString();
    EXPECT_TRUE(WaitFor([&] {
      const auto rows = Rows(v);
      return std::find(rows.begin(), rows.end(), name) != rows.end();
    }));
  }
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace morvittest
