// Every menu command of the board chosen once from the window's menu
// button, as a person does, with what it must do to the window and to the
// database; and each key of the board pressed once.
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "NembraCommands.h"
#include "NembraFrame.h"
#include "NembraTestDb.h"
#include "NembraView.h"
#include "PIMList.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QApplication>
#include <QKeySequence>
#include <QListWidgetItem>
#include <QMainWindow>
#include <QPointer>
#include <QWizard>

#include <algorithm>

namespace nembratest {
namespace {

// Opens the board window on a fresh database holding three memos and one board that links them,
// then drives it by menu and by key. SetUp writes the records before Open, so the window starts
// with three rows. Each action is judged from outside the command's own code: by the rows and
// style of the list, by the window requests and properties in m_log, and by the link list that
// Stored reads back. Within a test the steps share one window and one board record, so a later
// step starts from what the earlier ones left.
class NembraCommandTable : public korvtest::ModuleWindows<NembraDb> {
 protected:
  void SetUp() override {
    // The base set-up comes first: it empties the board folder of the record a new database
    // brings, so the board written below is the first one, which Stored reads.
    ModuleWindows::SetUp();
    m_a = PutMemo("a");
    m_b = PutMemo("b");
    m_c = PutMemo("c");
    m_board = PutBoard(Ids({m_a, m_b, m_c}));
    // Inside the test screen.
    m_log.props[HostProp_WindowLeft] = 40;
    m_log.props[HostProp_WindowTop] = 40;
  }
  CCommandFrame* Open() { return Keep(NewNembraFrame()); }
  // The row showing id, clicked as a person does.
  static void ClickRecord(CNembraView* v, int32_t id) { ClickRowOf(v->List(), id); }
  // Boards reads through a second database object, so this gives what was really stored and not
  // what the window holds. A database without a board record and a board with an empty list both
  // give an empty vector.
  std::vector<uint32_t> Stored() {
    const auto boards = Boards();
    return boards.empty() ? std::vector<uint32_t>{} : boards[0];
  }
  // Looks at the latest request alone, since the log also holds those of earlier steps. With ids
  // left empty the ids are not compared, which suits requests such as the search.
  bool LastOpened(int32_t db, int32_t kind, std::vector<uint32_t> ids = {}) const {
    if (m_log.opened.empty()) return false;
    const korvtest::CHostWindowRequest& r = m_log.opened.back();
    return r.db == db && r.kind == kind && (ids.empty() || r.ids == ids);
  }

  // The board's id is kept so that SetList can rewrite that same record behind the window's back.
  int32_t m_a = 0, m_b = 0, m_c = 0, m_board = 0;
};

TEST_F(NembraCommandTable, EveryBoardCommandWorksFromTheMenu) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CCommandFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CNembraView* v = BoardViewOf(frame);
  CPIMList* list = v->List();
  ASSERT_EQ(list->count(), 3);
  // Stored as a memo but not yet linked from the board: the list stays at three rows until the
  // Refresh case adds it.
  const int32_t added = PutMemo("d");
  const auto exportWizard = [this] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); };
  // The order of the cases matters. ExportSelection picks no row itself and uses the selection
  // left before it, and Remove expects the fourth record that Refresh brought in.
  const std::vector<userway::CCommandCase> cases = {
      {BoardCmd_SelectAll, "selects every record", {}, [&] { return list->selectedItems().size() == 3; }},
      {BoardCmd_Open, "opens the selected record's window", [&] { ClickRecord(v, m_a); },
       [&] { return LastOpened(m_db, WindowKind_Memo, {uint32_t(m_a)}); }},
      {BoardCmd_ExportSelection, "starts the export wizard for the selection", [&] { CancelNextWizard(); },
       exportWizard},
      {BoardCmd_ExportAll, "starts the export wizard for the board", [&] { CancelNextWizard(); }, exportWizard},
      {BoardCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {BoardCmd_Search, "opens the search for every kind", {},
       [&] { return LastOpened(m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 63; }},
      {BoardCmd_OtherDatabase, "opens the board of the database chosen", [&] { ChooseInNextDatabaseChoice(second); },
       [&] { return LastOpened(second, WindowKind_Board); }},
      {BoardCmd_ThumbnailsMedium, "shows medium thumbnails", {},
       [&] { return list->GetViewStyle() == 100 && Checked(frame, BoardCmd_ThumbnailsMedium); }},
      {BoardCmd_ThumbnailsSmall, "shows small thumbnails", {},
       [&] { return list->GetViewStyle() == 0 && Checked(frame, BoardCmd_ThumbnailsSmall); }},
      {BoardCmd_ThumbnailsList, "shows the list", {},
       [&] { return list->GetViewStyle() == 1 && Checked(frame, BoardCmd_ThumbnailsList); }},
      // Written as another program would, without a word to the window.
      {BoardCmd_Refresh, "reads the board again", [&] { SetList(m_board, Ids({m_a, m_b, m_c, added})); },
       [&] { return list->count() == 4; }},
      {BoardCmd_Remove, "takes the selected record off after asking", [&] { ClickRecord(v, m_b); },
       [&] {
         // From {a, b, c, d} the board keeps {a, c, d}, so three rows stay. Exists shows that only
         // the link went and the memo itself is still stored.
         return Stored() == V({m_a, m_c, added}) && !m_boxes.empty() && m_boxes.back() == "859" &&
                list->count() == 3 && Exists(m_b);
       }},
  };
  userway::ExpectCommandsWork(frame, cases);
  // Help has no viewer on this platform: its item stays greyed.
  bool enabled = true, checked = false;
  // enabled starts as true, so the false expected next can only come from this call.
  ASSERT_TRUE(userway::MenuItemState(frame, BoardCmd_Help, &enabled, &checked));
  EXPECT_FALSE(enabled);
}

TEST_F(NembraCommandTable, EveryKeyOfTheBoardWorks) {
  CCommandFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CNembraView* v = BoardViewOf(frame);
  CPIMList* list = v->List();
  ASSERT_EQ(list->count(), 3);
  const auto press = [frame](QKeySequence keys) {
    QString why;
    EXPECT_TRUE(userway::PressKeys(frame, keys, &why)) << why.toStdString();
  };

  ClickRecord(v, m_a);
  press(QKeySequence(Qt::Key_Return));
  EXPECT_TRUE(LastOpened(m_db, WindowKind_Memo, {uint32_t(m_a)})) << "Return opens";

  press(QKeySequence(Qt::CTRL | Qt::Key_A));
  EXPECT_EQ(list->selectedItems().size(), 3) << "Ctrl+A selects all";

  // No is answered first, which must leave both the board and the selection as they were.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  ClickRecord(v, m_b);
  press(QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(m_boxes, std::vector<std::string>{"859"}) << "Delete asks";
  EXPECT_EQ(Stored(), V({m_a, m_b, m_c})) << "and No keeps the record";
  m_answer = nullptr;
  // No row is clicked again: b is still selected after the No, so this second Delete acts on the
  // same record.
  press(QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(Stored(), V({m_a, m_c})) << "Yes takes it off";
  EXPECT_EQ(list->count(), 2);

  const int32_t added = PutMemo("d");
  // Written without the window taking part: it shows two rows now and must show three after the
  // reload.
  SetList(m_board, Ids({m_a, m_c, added}));
  press(QKeySequence(Qt::Key_F5));
  EXPECT_TRUE(WaitFor([list] { return list->count() == 3; })) << "F5 reads the board again";

  // Help has no viewer: F1 does nothing, and says nothing.
  const size_t boxes = m_boxes.size(), opened = m_log.opened.size();
  press(QKeySequence(Qt::Key_F1));
  // Earlier steps already left entries in both logs, so the sizes are compared with those taken
  // just before the key instead of with zero.
  EXPECT_EQ(m_boxes.size(), boxes);
  EXPECT_EQ(m_log.opened.size(), opened);
  EXPECT_TRUE(frame->isVisible());
}

}  // namespace
}  // namespace nembratest
