// The document list as a person sees and points at it: every icon view
// names each document under its picture, and the right-click menu is the
// one every record window shows, its Send To entries sending to the target
// they name.
#include "CodePage.h"
#include "CommandFrame.h"
#include "DocFileListCtrl.h"
#include "InkIn.h"
#include "ModuleWindows.h"
#include "RivmelCommands.h"
#include "RivmelFrame.h"
#include "RivmelTestDb.h"
#include "RivmelView.h"
#include "TestEnv.h"
#include "UserWay.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace rivmeltest {
namespace {

// Drives the document list through real windows and simulated input, then checks what is on screen
// and on disk. Both tests store their documents first, open the frame through the fixture, and act
// on the item view inside the list control. One switches icon sizes by menu command and looks for
// drawn pixels below each picture; the other right-clicks a row, records the menu's entries and
// follows one of them until its output file appears.
class RivmelPointer : public korvtest::ModuleWindows<RivmelDb> {
 protected:
  // Returns null when the frame cannot be made or does not get exposed, so callers assert on the
  // result before using it.
  CRivmelView* Open() {
    CCommandFrame* frame = NewRivmelFrame();
    if (!frame) return nullptr;
    frame->resize(500, 400);
    if (!KeepExposed(frame)) return nullptr;
    QApplication::processEvents();
    return RivmelViewOf(frame);
  }
};

using korvtest::InkIn;

TEST_F(RivmelPointer, EveryIconViewNamesEachDocumentUnderItsPicture) {
  const CPIMTime day(2024, 4, 30, 0, 0, 0);
  AddDoc("photo.jpg", Jpeg(40, 30), &day);
  AddDoc("notes.txt", "plain words");
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::pair<UINT, int> modes[] = {{DocCmd_ModeSmall, 32}, {DocCmd_ModeMedium, 64}, {DocCmd_ModeLarge, 96}};
  for (const auto& [command, side] : modes) {
    SCOPED_TRACE(side);
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), command, &why)) << why.toStdString();
    CDocFileListCtrl* list = v->List();
    ASSERT_EQ(list->IconSize(), side);
    ASSERT_EQ(list->GetItemCount(), 2);
    QAbstractItemView* view = list->GetView();
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
      SCOPED_TRACE(row);
      const QRect cell = view->visualRect(view->model()->index(row, CDocFileListCtrl::kColName));
      ASSERT_FALSE(cell.isEmpty());
      // The picture is taken to start 2 pixels below the cell's top: with a top of 10 and a side
      // of 32, the band for the name starts at 44. A cell too short to hold a name fails the
      // height check.
      const int foot = cell.top() + 2 + side;
      const QRect band(cell.left(), foot, cell.width(), cell.bottom() - foot);
      ASSERT_GT(band.height(), 0);
      EXPECT_GT(InkIn(shot, band), 20);
    }
  }
}

TEST_F(RivmelPointer, TheRightClickMenuIsTheSharedOneAndSendsToTheTargetChosen) {
  AddDoc("report.txt", "報告書の本文");
  const std::string sendTo = korvtest::DataDir() + "/SendTo";
  std::filesystem::create_directories(sendTo);
  const std::string out = korvtest::TestDir() + "/sent copy.txt";
  auto target = [&](const char* file, const std::string& name, const std::string& exec) {
    std::ofstream(sendTo + "/" + file) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << exec
                                       << "\n";
  };
  // In file-name order: the briefcase first, so a menu that numbers
  // entries past it would send to the wrong one.
  target("a.desktop", "ﾌﾞﾘｰﾌｹｰｽ", "/bin/false %f");
  // The output path is quoted because its file name contains a space.
  target("b.desktop", "コピー先", "/bin/cp %f \"" + out + "\"");
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  QAbstractItemView* view = v->List()->GetView();
  const QPoint row = view->visualRect(view->model()->index(0, CDocFileListCtrl::kColName)).center();
  QString why;
  ASSERT_TRUE(userway::Click(view->viewport(), row, Qt::LeftButton, {}, &why)) << why.toStdString();

  // What the menu showed, and the choice made in it once it is up (looked
  // for again until it shows, for a few seconds at most).
  auto seen = std::make_shared<std::pair<QStringList, QStringList>>();
  auto answer = std::make_shared<std::function<void()>>();
  // The function holds only a weak reference to itself, since a strong one would be a cycle that
  // never frees it. Each queued retry carries a strong one, which keeps the function alive until
  // it runs.
  std::weak_ptr<std::function<void()>> again = answer;
  auto looks = std::make_shared<int>(0);
  *answer = [again, seen, looks] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      // 300 looks at 10 ms apart give up after about 3 seconds, leaving both lists empty for the
      // checks below to fail on.
      if (auto next = again.lock(); next && ++*looks < 300) QTimer::singleShot(10, [next] { (*next)(); });
      return;
    }
    QAction* sub = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      seen->first << a->text();
      if (a->menu()) sub = a;
    }
    // Without a submenu there is nothing to choose, so the menu is closed rather than left open
    // over the test.
    if (!sub) {
      menu->close();
      return;
    }
    for (QAction* a : sub->menu()->actions()) seen->second << a->text();
    menu->setActiveAction(sub);
    QTest::keyClick(menu, Qt::Key_Right);
    for (QAction* a : sub->menu()->actions())
      if (a->text() == QStringLiteral("コピー先")) sub->menu()->setActiveAction(a);
    QTest::keyClick(sub->menu(), Qt::Key_Return);
  };
  // Queued before the right click, so that the answer can still run if the menu holds the click in
  // its own event loop.
  QTimer::singleShot(0, [answer] { (*answer)(); });
  ASSERT_TRUE(userway::Click(view->viewport(), row, Qt::RightButton, {}, &why)) << why.toStdString();
  answer.reset();
  const QStringList& items = seen->first;
  const QStringList& sendToItems = seen->second;
  EXPECT_EQ(items, (QStringList{QStringLiteral("開く(&O)"), QStringLiteral("送る(&N)"), QStringLiteral("ｺﾋﾟｰ(&C)"),
                                QStringLiteral("削除\tDel"), QStringLiteral("名前の変更(&M)")}));
  // The briefcase has a desktop file in the folder too, yet it must not be offered here.
  EXPECT_EQ(sendToItems, QStringList{QStringLiteral("コピー先")});
  // The copy may finish after the menu closes, so the whole content is waited for.
  ASSERT_TRUE(WaitFor([&] { return Slurp(out) == "報告書の本文"; }));
}

}  // namespace
}  // namespace rivmeltest
