// The board takes records dropped on it the way the window system delivers
// them, in whatever style it opens in or is switched to (through the menus
// behind its button), and after records were taken off it.
#include "CodePage.h"
#include "CommandFrame.h"
#include "ModuleWindows.h"
#include "NembraCommands.h"
#include "NembraFrame.h"
#include "NembraTestDb.h"
#include "NembraView.h"
#include "PIMList.h"
#include "TestDragWindows.h"
#include "UserWay.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace nembratest {
namespace {

class NembraPointer : public korvtest::ModuleWindows<NembraDb> {
 protected:
  CNembraView* Open() {
    CCommandFrame* frame = NewNembraFrame();
    if (!frame) return nullptr;
    frame->resize(300, 300);
    frame->move(20, 20);
    return KeepExposed(frame) ? BoardViewOf(frame) : nullptr;
  }
  // A new memo dragged from elsewhere onto the board's list.
  void DropNewMemo(CNembraView* v, const char* text) {
    const int32_t id = PutMemo(text);
    m_source.OfferRecords(m_db, {static_cast<uint32_t>(id)});
    QWidget* target = v->List()->viewport();
    QString why;
    ASSERT_TRUE(userway::Drag(&m_source, m_source.Middle(), target, QPoint(8, 8), Qt::LeftButton, {}, &why))
        << why.toStdString();
    QApplication::processEvents();
    const std::vector<uint32_t> stored = Stored();
    EXPECT_NE(std::find(stored.begin(), stored.end(), static_cast<uint32_t>(id)), stored.end()) << text;
  }
  std::vector<uint32_t> Stored() {
    const auto boards = Boards();
    return boards.empty() ? std::vector<uint32_t>{} : boards[0];
  }

  korvtest::CTestDragSource m_source;
};

TEST_F(NembraPointer, TheBoardTakesADropInEveryStyleAndAfterATakeOff) {
  PutBoard({});
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    // The board opens in the medium thumbnails it was left in.
    ASSERT_TRUE(other.SetPBMode(m_db, CPIMList::kStyleMedium));
  }
  CNembraView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->List()->GetViewStyle(), CPIMList::kStyleMedium);
  ASSERT_TRUE(m_source.Open());
  DropNewMemo(v, "開いたまま");
  const std::pair<UINT, int> styles[] = {{BoardCmd_ThumbnailsSmall, CPIMList::kStyleSmall},
                                         {BoardCmd_ThumbnailsList, CPIMList::kStyleList},
                                         {BoardCmd_ThumbnailsMedium, CPIMList::kStyleMedium},
                                         {BoardCmd_ThumbnailsList, CPIMList::kStyleList}};
  for (const auto& [command, style] : styles) {
    SCOPED_TRACE(style);
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(static_cast<CCommandFrame*>(v->window()), command, &why))
        << why.toStdString();
    ASSERT_EQ(v->List()->GetViewStyle(), style);
    DropNewMemo(v, ("様式" + std::to_string(style)).c_str());
  }
  // One taken off by its key: the board still takes drops afterwards.
  CPIMList* list = v->List();
  ASSERT_GT(list->count(), 0);
  const int32_t first = list->item(0)->data(Qt::UserRole).toInt();
  QString why;
  ASSERT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->item(0)).center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
  ASSERT_TRUE(userway::PressKeys(v->window(), QKeySequence(Qt::Key_Delete), &why)) << why.toStdString();
  QApplication::processEvents();
  const std::vector<uint32_t> left = Stored();
  EXPECT_EQ(std::find(left.begin(), left.end(), static_cast<uint32_t>(first)), left.end());
  DropNewMemo(v, "取り外しの後");
}

}  // namespace
}  // namespace nembratest
