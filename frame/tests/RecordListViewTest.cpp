// The list-window skeleton, driven through a small list window of its own:
// the list's messages answered only from the window's own list, the command
// states by the module's table (selection, rows shown, records in the
// folder), the host's events, the frame's close and "another database".
#include "AdviseMessages.h"
#include "ChangeList.h"
#include "CodePage.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "MessageBoxFlags.h"
#include "ModuleTestHost.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMListCtrl.h"
#include "PIMListRowSource.h"
#include "RecordListFrame.h"
#include "RecordListView.h"
#include "Sql.h"
#include "TipFlag.h"
#include "UserWay.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

// The ids run on from 40001, so Cmd_Refresh is 40006. Cmd_NotInTable has a menu item but stands in
// none of the traits' lists, which shows what state a command gets when the table does not know
// it.
enum : UINT {
  Cmd_Always = 40001,
  Cmd_Selection,
  Cmd_Rows,
  Cmd_Folder,
  Cmd_NotInTable,
  Cmd_Refresh,
  Cmd_OtherDatabase,
  Cmd_Close,
  Cmd_SelectAll,
  Cmd_Search,
  Cmd_Ask,
  Cmd_Menu,
  Cmd_Open,
  Cmd_Delete,
};

constexpr int32_t kFolder = 0x300B;  // the memo folder: any folder of records will do

// Sorts the commands by what they need in order to be enabled: nothing, a selected row, a row in
// the list, or a record in the folder. The command state test goes through these four groups.
CRecordListTraits TestTraits() {
  CRecordListTraits t;
  t.title = "テストリスト";
  t.windowKind = WindowKind_MemoList;
  t.folder = kFolder;
  t.refreshCommand = Cmd_Refresh;
  t.commands.always = {Cmd_Refresh, Cmd_OtherDatabase, Cmd_Always, Cmd_Close,
                       Cmd_SelectAll, Cmd_Search, Cmd_Ask, Cmd_Menu};
  t.commands.selection = {Cmd_Selection, Cmd_Open, Cmd_Delete};
  t.commands.rows = {Cmd_Rows};
  t.commands.folder = {Cmd_Folder};
  // The 16 is what the search test later finds in the host's search kinds property.
  t.common = {{Cmd_Close}, Cmd_SelectAll, 0, 0, Cmd_Search, 16};
  t.common.open = Cmd_Open;
  t.common.deleteSelection = Cmd_Delete;
  return t;
}

// A list window that gives the skeleton only what a module gives, and notes
// what the skeleton asked of it.
class CTestListView : public CRecordListView {
 public:
  explicit CTestListView(CCommandFrame* frame) : CRecordListView(frame, TestTraits()) {}

  // StartView has to succeed before the list is made; on false nothing more is built. The list has
  // three columns, which is why the tests add rows of three texts. It is a child of the view and
  // goes with it.
  bool Init() override {
    if (!StartView(1, 0xFFFF, Utf8ToCp932("テストリストが起動できません。"))) return false;
    m_list = new CPIMListCtrl(1, this);
    m_list->Create(QRect(0, 0, 300, 200), this, 2, WS_VISIBLE | LVS_REPORT, 0, 6, 0, 1);
    m_list->InsertColumn(0, "", 1, 2);
    m_list->InsertColumn(1, "", 1, 2);
    m_list->InsertColumn(2, Utf8ToCp932("内容"), 1, 2);
    resize(300, 200);
    SetTitle();
    return true;
  }
  // The skeleton gets each command first, and one it runs itself leaves no "command" entry. That
  // is how the tests tell the two apart: Cmd_Close shows up as "close" through CloseView, while
  // Cmd_Refresh comes through here as "command 40006".
  void OnCommand(UINT id) override {
    if (RunListCommand(id)) return;
    calls.push_back("command " + std::to_string(id));
    if (id == Cmd_OtherDatabase) OpenOtherDatabase();
    if (id == Cmd_Ask) answer = WarnBox(821, MB_YESNO | MB_DEFBUTTON2);
    if (id == Cmd_Menu) answer = AnswerRecordMenu(menu.shown, menu.command, menu.failure);
  }
  // No command here carries a check mark, so checked is cleared for each; enabled is left to the
  // skeleton and its table.
  bool CommandState(UINT id, bool* enabled, bool* checked) override {
    *checked = false;
    return ListCommandState(id, enabled);
  }
  int SecretMode() const { return m_secretMode; }
  void OnFirstShow() override { ++firstShows; }
  // This and the functions after it hand the call straight on to the skeleton, so that a test can
  // reach its helpers from outside the class.
  int Place(QWidget* box) { return PlaceListUnder(box); }
  auto Keep(int* position) const { return KeepPlace(position); }
  int RowOf(int32_t id) const { return RowOfRecord(id); }
  auto CheckRows() const { return SelectedCheckRows(); }
  void OpenIn(int32_t kind) { OpenSelectedIn(kind, 1100); }
  bool Show(std::shared_ptr<CPIMListRowSource> source, int32_t records) { return ShowRows(std::move(source), records); }
  QComboBox* NewFilterBox() { return NewCheckFilterBox(); }

 protected:
  // The notices are the module's; a deletion takes its rows away.
  bool event(QEvent* e) override {
    // The type is compared first because the static_cast below does no checking of its own.
    if (e->type() == CWinMessageEvent::eventType()) {
      auto* m = static_cast<CWinMessageEvent*>(e);
      // Only a notice with wParam 3 is taken here. Others go on to the base class, as do the
      // list's messages that the tests send.
      if (m->message() == static_cast<UINT>(WM_ON_ADVISEDATA) && m->wParam() == 3) {
        RemoveNoticedRows(*m);
        return true;
      }
    }
    return CRecordListView::event(e);
  }

 public:

  // What the view was asked to do, in order. Tests clear it between steps, and an empty list means
  // that nothing reached the view.
  std::vector<std::string> calls;
  // The last result of Cmd_Ask or Cmd_Menu, kept because OnCommand itself returns nothing.
  int answer = 0;
  // What the record menu is made to come to, for Cmd_Menu to answer.
  struct {
    bool shown = false;
    UINT command = 0;
    std::string failure;
  } menu;
  int firstShows = 0;

 protected:
  // Only notes the request and closes nothing, so the frame is still there after a close and the
  // test can go on using it.
  void CloseView() override { calls.push_back("close"); }
  void ReloadShown() override { calls.push_back("reload"); }
  void OpenSelection() override { calls.push_back("open"); }
  void DeleteSelection() override { calls.push_back("delete"); }
  LRESULT DragSelectionOut() override {
    // The 7 matches no other answer in these tests, so finding it as the message's answer proves
    // that the view's own value was passed on.
    calls.push_back("drag");
    return 7;
  }
  int ContextMenu(const QPoint& at) override {
    calls.push_back("menu " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    return 1;
  }
  // A change of the view's own: the rows wait while the window is hidden.
  bool OnCheckClick(int check, int row) override {
    // While the window is hidden the click is still answered as handled, but no "check" entry is
    // made; the skeleton reloads the rows at the next show instead.
    if (DeferWhileHidden()) return true;
    calls.push_back("check " + std::to_string(check) + " " + std::to_string(row));
    return true;
  }
};

// A list window whose list is another control than the suite's list
// control: it names its list, its selection and its rows itself.
class CWidgetListView : public CTestListView {
 public:
  explicit CWidgetListView(CCommandFrame* frame) : CTestListView(frame) {}
  // Does not run the base class's Init, so no CPIMListCtrl is made and List() stays null. The
  // skeleton then depends on the three overrides below.
  bool Init() override {
    if (!StartView(1, 0xFFFF, Utf8ToCp932("テストリストが起動できません。"))) return false;
    m_items = new QListWidget(this);
    m_items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return true;
  }
  QListWidget* Items() const { return m_items; }

 protected:
  // These three read m_items, which exists only once Init has succeeded. The skeleton compares a
  // message's sender with the widget named here.
  const QWidget* OwnList() const override { return m_items; }
  bool ListHasSelection() const override { return !m_items->selectedItems().isEmpty(); }
  int ListRowCount() const override { return m_items->count(); }

 private:
  // Owned by the view as its Qt parent, so it is not deleted here.
  QListWidget* m_items = nullptr;
};

// Gives a menu item to each command whose state or effect the tests look at through the frame,
// Cmd_NotInTable among them, since Enabled and ChooseMenuCommand find a command by its menu item.
CListFrameTable TestFrameTable() {
  CListFrameTable t;
  t.title = "テスト（リスト）";
  t.minimum = QSize(320, 260);
  t.menu = {{"ﾌｧｲﾙ(&F)", 0,
             {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", Cmd_OtherDatabase, {}},
              {"常に", Cmd_Always, {}},
              {"選択", Cmd_Selection, {}},
              {"行", Cmd_Rows, {}},
              {"ﾌｫﾙﾀﾞ", Cmd_Folder, {}},
              {"表にない", Cmd_NotInTable, {}},
              {"問う", Cmd_Ask, {}},
              {"ﾒﾆｭｰ", Cmd_Menu, {}},
              {"開く", Cmd_Open, {}},
              {"削除", Cmd_Delete, {}},
              {"閉じる(&C)", Cmd_Close, {}}}},
            {"編集(&E)", 0, {{"すべて選択(&A)\tCtrl+A", Cmd_SelectAll, {}}, {"検索", Cmd_Search, {}}}},
            {"表示(&C)", 0, {{"最新の情報に更新\tF5", Cmd_Refresh, {}}}}};
  t.toolBar = {{Cmd_Always, "常に", "", EToolIcon::New}};
  // The tests that press Ctrl+A and F5 depend on these two commands being given here.
  t.keys = ListKeys({Cmd_SelectAll, 0, 0, Cmd_Refresh, 0, 0});
  return t;
}

class RecordListViewTest : public korvtest::ModuleTest {
 protected:
  // The frame goes before the base class takes down what the window works on. A test may have
  // deleted it already; the pointer is then null and the delete does nothing.
  void TearDown() override {
    delete m_frame.data();
    korvtest::ModuleTest::TearDown();
  }
  // Makes and shows the frame, so the first show is over when this returns. The answer is null
  // when no frame was made or its view is of another class; tests check for that before going on.
  CTestListView* Open() {
    m_frame = NewRecordListFrame<CTestListView>(TestFrameTable());
    if (!m_frame) return nullptr;
    m_frame->show();
    return dynamic_cast<CTestListView*>(RecordListViewOf(m_frame));
  }
  // Stores one memo in the folder without telling the list, so a record can exist that no row
  // shows. The lock is closed by hand in order to check its status. The answer is the new id, or 0
  // when none was given.
  int32_t PutRecord() {
    CFukuroScope lock(m_obj, m_db, kFolder, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932("メモ")));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, kFolder, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  // Asks through the frame's menu, so the state has come all the way from the view's CommandState.
  // A command without a menu item fails the check and counts as disabled.
  bool Enabled(UINT id) {
    bool enabled = false, checked = false;
    EXPECT_TRUE(userway::MenuItemState(m_frame, id, &enabled, &checked)) << id;
    return enabled;
  }
  // Sends the event through the view's own COstra, so m_view must be set first. Only the first
  // argument can be given; the others keep what a new event holds.
  void Fire(int32_t id, int32_t arg = 0) {
    CHostEvent event;
    event.id = id;
    event.args[0] = arg;
    m_view->Ostra()->FireHostEvent(event);
  }

  // Becomes null by itself when the frame is deleted, which lets a test delete it early and
  // TearDown run all the same.
  QPointer<CCommandFrame> m_frame;
  // A plain pointer, set by the tests themselves. It is of no use after the frame is deleted, as
  // the view goes with it.
  CTestListView* m_view = nullptr;
};

// The shared File menu as the frame shows it: its items in order, each
// with the list's own command, and the open item naming Enter only when asked.
TEST_F(RecordListViewTest, TheCheckListFileMenuCarriesTheListsOwnCommands) {
  // The sixteen members get 41001 to 41016 in the order in which the menu should show them. A
  // command on the wrong item or an item out of place then breaks the run of numbers compared at
  // the end.
  CListFileCommands ids{};
  UINT next = 41001;
  for (UINT* id : {&ids.otherDatabase, &ids.create, &ids.open, &ids.import, &ids.exportSelection, &ids.exportAll,
                   &ids.duplicate, &ids.deleteSelection, &ids.deleteAll, &ids.board, &ids.checkOn, &ids.checkOff,
                   &ids.printScreen, &ids.printDetail, &ids.printList, &ids.close})
    *id = next++;
  for (const bool onEnter : {false, true}) {
    ids.openOnEnter = onEnter;
    CListFrameTable table = TestFrameTable();
    table.menu = {CheckListFileMenu(ids)};
    QPointer<CCommandFrame> frame = NewRecordListFrame<CTestListView>(table);
    ASSERT_TRUE(frame);
    QStringList shown;
    std::vector<UINT> commands;
    // Goes into a submenu at the place where it stands, so nested items are counted in the order a
    // user meets them; separators and the submenu titles are left out. It is a std::function
    // because it calls itself.
    const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->menu()) {
          walk(action->menu());
          continue;
        }
        shown << action->text();
        commands.push_back(action->data().toUInt());
      }
    };
    QMenu* file = frame->menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(frame->menuBar()->actions().value(0)->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    walk(file);
    ASSERT_EQ(shown.size(), 16);
    EXPECT_EQ(shown[2], onEnter ? QStringLiteral("開く(&O)\tEnter") : QStringLiteral("開く(&O)"));
    EXPECT_EQ(shown[15], QStringLiteral("閉じる(&C)\tCtrl+W"));
    std::vector<UINT> expected;
    for (UINT id = 41001; id < next; ++id) expected.push_back(id);
    EXPECT_EQ(commands, expected);
    // This frame is a local one that TearDown does not know of, so each round removes its own.
    delete frame.data();
  }
}

TEST_F(RecordListViewTest, OpensTitledWithItsDatabase) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  EXPECT_EQ(m_view->Database(), m_db);
  // The title is the traits' title and the database's name, not the title given in the frame
  // table.
  EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("テストリスト－module"));
}

TEST_F(RecordListViewTest, OnlyTheFirstShowIsTold) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  // Open has already shown the frame once, so the count is 1 before the test hides anything.
  EXPECT_EQ(m_view->firstShows, 1);
  m_frame->hide();
  m_frame->show();
  EXPECT_EQ(m_view->firstShows, 1);
}

TEST_F(RecordListViewTest, ListMessagesAreAnsweredOnlyFromItsOwnList) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  // Converted to QWidget* before it becomes a number: the sender is compared as a widget, and a
  // pointer to the derived class need not have the same value.
  const auto own = reinterpret_cast<WPARAM>(static_cast<QWidget*>(m_view->List()));
  QWidget stranger;
  const auto other = reinterpret_cast<WPARAM>(&stranger);
  const QPoint at(12, 34);
  const auto atParam = reinterpret_cast<LPARAM>(&at);

  // Nothing selected: open does nothing, the rest are the view's.
  EXPECT_EQ(SendMessage(m_view, static_cast<UINT>(MsgId[45]), own, 0), 0);
  EXPECT_TRUE(m_view->calls.empty());

  m_view->List()->AddData({"", "", Utf8ToCp932("a")}, 0, 5);
  // Without a selected row the open message would be answered with 0 and no call, as just seen,
  // and its case below could not show "open".
  m_view->List()->SetCurSel(0);
  struct Case {
    int msg;
    WPARAM from;
    LPARAM lParam;
    LRESULT answer;
    // A message from another widget, or from none, is answered with -1 and asks nothing of the
    // view. Message 47 carries a pointer to the point, so "menu 12,34" shows that it was read.
    // Message 41 has the check state where the others have the sender, and the row in lParam.
    const char* call;  // what the view was asked, or "" for nothing
  } cases[] = {
      {45, own, 0, 0, "open"},       {45, other, 0, -1, ""},          {42, own, 0, 0, "delete"},
      {42, other, 0, -1, ""},        {43, own, 0, 7, "drag"},         {43, 0, 0, -1, ""},
      {47, own, atParam, 1, "menu 12,34"}, {47, other, atParam, -1, ""},
      // The check click carries the check and the row, not the sender.
      {41, 1, 0, 1, "check 1 0"},
  };
  for (const Case& c : cases) {
    m_view->calls.clear();
    EXPECT_EQ(SendMessage(m_view, static_cast<UINT>(MsgId[c.msg]), c.from, c.lParam), c.answer) << c.msg;
    EXPECT_EQ(m_view->calls, std::string(c.call).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.call})
        << c.msg << " from " << (c.from == own ? "own list" : "elsewhere");
  }
}

// Each step changes one thing and asks the menu again. PutRecord neither reloads the list nor
// sends a notice, so the folder's commands can only come on if the folder is looked at when the
// state is asked for.
TEST_F(RecordListViewTest, CommandStatesFollowTheSelectionTheRowsAndTheFolder) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  // An empty folder and list: only the commands that are always on.
  EXPECT_TRUE(Enabled(Cmd_Always));
  EXPECT_FALSE(Enabled(Cmd_Selection));
  EXPECT_FALSE(Enabled(Cmd_Rows));
  EXPECT_FALSE(Enabled(Cmd_Folder));
  EXPECT_FALSE(Enabled(Cmd_NotInTable));

  // A record in the folder that the list does not show (a hidden one):
  // the folder's commands reach it, the rows' do not.
  PutRecord();
  EXPECT_TRUE(Enabled(Cmd_Folder));
  EXPECT_FALSE(Enabled(Cmd_Rows));

  // A row shown, none selected; then selected.
  m_view->List()->AddData({"", "", Utf8ToCp932("a")}, 0, 5);
  EXPECT_TRUE(Enabled(Cmd_Rows));
  EXPECT_FALSE(Enabled(Cmd_Selection));
  m_view->List()->SetCurSel(0);
  EXPECT_TRUE(Enabled(Cmd_Selection));
  EXPECT_FALSE(Enabled(Cmd_NotInTable));
}

TEST_F(RecordListViewTest, HostEventsReachTheView) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);

  // The secret mode reloads the rows only when it crosses mode 1.
  const struct {
    int32_t mode;
    bool reload;
  } modes[] = {{2, false}, {1, true}, {1, false}, {2, true}, {0, false}};
  for (const auto& m : modes) {
    m_view->calls.clear();
    // The event carries no mode; the view asks the host for it, so the host's answer has to be in
    // place before the event is fired.
    m_log.secretModes[m_db] = m.mode;
    Fire(HostEvent_SecretModeChange);
    // Traced through the table: 2 to 1 and 1 to 2 reload, staying at 1 does not, and neither does
    // 2 to 0, since neither of those is mode 1. The mode is taken over each time, reload or not.
    EXPECT_EQ(m_view->calls, m.reload ? std::vector<std::string>{"reload"} : std::vector<std::string>{}) << m.mode;
    EXPECT_EQ(m_view->SecretMode(), m.mode);
  }

  // The user-interface state makes the frame usable or not.
  Fire(HostEvent_UIChangeState, 0);
  EXPECT_FALSE(m_frame->isEnabled());
  Fire(HostEvent_UIChangeState, 1);
  EXPECT_TRUE(m_frame->isEnabled());

  // Refresh runs the module's refresh command; the key runs the same.
  m_view->calls.clear();
  Fire(HostEvent_Refresh);
  ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(Qt::Key_F5)));
  const std::string refresh = "command " + std::to_string(Cmd_Refresh);
  EXPECT_EQ(m_view->calls, (std::vector<std::string>{refresh, refresh}));
  // The key made the window active, and the host was told.
  EXPECT_NE(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_Activated), m_log.methods.end());

  // Query close and the window manager's close both go to the view's close
  // function; the frame does not go away by itself.
  m_view->calls.clear();
  Fire(HostEvent_QueryClose);
  m_frame->close();
  EXPECT_EQ(m_view->calls, (std::vector<std::string>{"close", "close"}));
  EXPECT_TRUE(m_frame->isVisible());
}

TEST_F(RecordListViewTest, ADeletionNoticeTakesItsRowsAway) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  for (int32_t id : {5, 6, 7}) m_view->List()->AddData({"", "", "x"}, 0, id);
  // Record 99 has no row in the list; a notice may name such records, and they must not disturb
  // the removal of the others.
  CChkItem five(m_db, kFolder, 5), seven(m_db, kFolder, 7), elsewhere(m_db, kFolder, 99);
  CTipIDList notice;
  notice.Add(&five);
  notice.Add(&seven);
  notice.Add(&elsewhere);
  // The 3 is the wParam that the view's event function takes as a deletion. The notice is passed
  // by address, so it and its items have to live until the call returns.
  SendMessage(m_view, static_cast<UINT>(WM_ON_ADVISEDATA), 3, reinterpret_cast<LPARAM>(&notice));
  ASSERT_EQ(m_view->List()->GetItemCount(), 1);
  EXPECT_EQ(m_view->List()->GetTipID(0), 6);
}

TEST_F(RecordListViewTest, TheSelectionAndTheFocusedRecordAreReadBackForAReading) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  CPIMListCtrl* list = m_view->List();
  // Nothing listed: nothing kept, nothing found, nothing opened.
  int position = -2;
  EXPECT_EQ(m_view->Keep(&position).focusId, 0);
  EXPECT_EQ(m_view->RowOf(5), -1);
  EXPECT_TRUE(m_view->CheckRows().empty());
  // With no row selected no request goes to the host, not even one with an empty list of ids.
  m_view->OpenIn(WindowKind_Memo);
  EXPECT_TRUE(m_log.opened.empty());

  const int32_t a = PutRecord(), b = PutRecord(), c = PutRecord();
  for (int32_t id : {a, b, c}) list->AddData({"", "", "x"}, id == b ? 1 : 0, id);
  list->SetCurPos(1, 1);
  // Rows are selected by record id and not by row number, and c is left out on purpose: RowOf must
  // find it without a selection.
  CSelectTips both{static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
  list->SetSelectItems(&both);
  EXPECT_EQ(m_view->CheckRows(), (std::vector<std::pair<int32_t, int>>{{a, 0}, {b, 1}}));
  // Ids to rows; 0 is no record.
  for (const auto& [id, row] : std::vector<std::pair<int32_t, int>>{{a, 0}, {c, 2}, {c + 1000, -1}, {0, -1}})
    EXPECT_EQ(m_view->RowOf(id), row) << id;

  // The position asked for, and what comes back of it.
  struct Case {
    int position, after;
    int32_t focusId;
  };
  // With rows 0 to 2 listed, -1 becomes 0, the last row 2 stays, and 3 or 9 lie past the end and
  // become -1. The selected ids come back in each case, whatever the position.
  for (const Case& c : {Case{-1, 0, 0}, Case{-2, -2, 0}, Case{2, 2, 0}, Case{3, -1, 0}, Case{9, -1, 0}}) {
    int p = c.position;
    const auto kept = m_view->Keep(&p);
    EXPECT_EQ(p, c.after) << c.position;
    EXPECT_EQ(std::vector<uint32_t>(kept.selected.begin(), kept.selected.end()),
              (std::vector<uint32_t>{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
    // For -2 the id depends on which row has the focus, so it is left to the checks after the
    // loop.
    if (c.position != -2) {
      EXPECT_EQ(kept.focusId, 0) << c.position;
    }
  }
  int keep = -2;
  const auto kept = m_view->Keep(&keep);
  // Row and id have to belong together: the id is what finds the record again if a new reading
  // moves it to another row.
  EXPECT_EQ(kept.focusRow, list->GetCurSel());
  EXPECT_EQ(kept.focusId, list->GetTipID(kept.focusRow));
  EXPECT_NE(kept.focusId, 0);

  m_view->OpenIn(WindowKind_Memo);
  // Both selected records go to the host in one request, in the order of their rows.
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Memo);
  EXPECT_EQ(m_log.opened[0].db, m_db);
  EXPECT_EQ(m_log.opened[0].ids, (std::vector<uint32_t>{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}));
}

// A source of fixed rows that notes whether it was read at all.
class CCountedSource : public CPIMListRowSource {
 public:
  CCountedSource(std::vector<int32_t> ids, bool fails) : m_ids(std::move(ids)), m_fails(fails) {}
  // Hands out at most the number of rows asked for and goes on from there at the next call. With
  // ids 8 and 9 and one row at a time, the first call gives 8 with end false, the second 9 with
  // end true. A failing source returns before it adds a row or touches end.
  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override {
    ++reads;
    if (m_fails) return false;
    for (size_t n = 0; n < records && m_next < m_ids.size(); ++n, ++m_next)
      rows.push_back(std::make_unique<Row>(std::vector<std::string>{"", "", "x"}, 0, m_ids[m_next]));
    *end = m_next == m_ids.size();
    return true;
  }
  // Counted before the failure is decided, so a source that failed still counts as read.
  int reads = 0;

 private:
  std::vector<int32_t> m_ids;
  // Never goes back, so one source serves one reading; the test makes a new one for each case.
  size_t m_next = 0;
  bool m_fails;
};

TEST_F(RecordListViewTest, RowsComeFromTheSourceUnlessTheFolderIsEmpty) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  CPIMListCtrl* list = m_view->List();
  struct Case {
    const char* name;
    // The number of records told to ShowRows, apart from what the source holds: in the empty
    // folder case the source still has 8 and 9, and only this 0 keeps it from being read.
    int32_t records;
    bool fails;
    bool ok;
    std::vector<int32_t> shown;
    bool read;
  };
  const Case cases[] = {
      {"rows", 2, false, true, {8, 9}, true},
      {"an empty folder", 0, false, true, {}, false},
      {"a failed source", 2, true, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->DeleteAllData();
    // A row from before, which must be gone when the new rows are in, and also when the folder is
    // empty.
    list->AddData({"", "", "old"}, 0, 1);
    auto source = std::make_shared<CCountedSource>(std::vector<int32_t>{8, 9}, c.fails);
    // The rows may still be coming in when this returns, so the events are run until the list has
    // finished reading before the rows are counted.
    EXPECT_EQ(m_view->Show(source, c.records), c.ok);
    while (list->IsReading()) QCoreApplication::processEvents();
    std::vector<int32_t> shown;
    for (int row = 0; row < list->GetItemCount(); ++row) shown.push_back(list->GetTipID(row));
    // After a failure only the answer and the fact of the reading are checked; what the list then
    // shows is left open.
    if (c.ok) {
      EXPECT_EQ(shown, c.shown);
    }
    EXPECT_EQ(source->reads > 0, c.read);
  }
}

TEST_F(RecordListViewTest, TheCheckFilterBoxOffersTheThreeFilters) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  QComboBox* box = m_view->NewFilterBox();
  // As a child of the view the box is deleted with it, so the test does not do so. It can also be
  // found by its object name, "filter".
  EXPECT_EQ(box->parent(), m_view);
  EXPECT_EQ(m_view->findChild<QComboBox*>(QStringLiteral("filter")), box);
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  // The order counts as much as the wording, since a combo box reports a choice by its index.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("チェック済"), QStringLiteral("未チェック"), QStringLiteral("すべて")}));
}

TEST_F(RecordListViewTest, AChangeWhileHiddenIsReadWhenTheWindowShows) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  m_frame->hide();
  // Answered with 1 although nothing was done yet: OnCheckClick returns true as soon as the
  // skeleton has put the change off.
  EXPECT_EQ(SendMessage(m_view, static_cast<UINT>(MsgId[41]), 1, 0), 1);
  EXPECT_TRUE(m_view->calls.empty());
  m_frame->show();
  EXPECT_EQ(m_view->calls, std::vector<std::string>{"reload"});
  // Once read, showing again reads nothing.
  m_frame->hide();
  m_frame->show();
  EXPECT_EQ(m_view->calls, std::vector<std::string>{"reload"});
}

TEST_F(RecordListViewTest, TheListFillsTheWindowUnderTheBoxLessTheScrollBarWhenRowsOverflow) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  m_view->resize(300, 200);
  QWidget box(m_view);
  m_view->List()->AddData({"", "", "a"}, 0, 1);
  // The list keeps 2 pixels on either side, so 300 leaves 296, and this width is also the answer.
  // The list starts at 35, below the box, and with 153 in height ends at 188. The box is 120 wide
  // from 177, ending 3 pixels short of the right edge.
  EXPECT_EQ(m_view->Place(&box), 296);
  EXPECT_EQ(m_view->List()->geometry(), QRect(2, 35, 296, 153));
  EXPECT_EQ(box.geometry().topLeft(), QPoint(177, 5));
  EXPECT_EQ(box.width(), 120);
  for (int i = 2; i <= 40; ++i) m_view->List()->AddData({"", "", "b"}, 0, i);
  // Forty rows do not fit into that height, so the scroll bar's width comes off the answer. It is
  // taken from the style, as it differs between platforms. Null means there is no box to place.
  EXPECT_EQ(m_view->Place(nullptr), 296 - m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_EQ(box.geometry().topLeft(), QPoint(177, 5));  // left where it was
}

TEST_F(RecordListViewTest, CommandsEveryListRunsAlikeComeFromTheMenuAndKeys) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  // Both rows carry the same record id, so the count of selected rows must go by row and not by
  // record.
  for (const char* memo : {"a", "b"}) m_view->List()->AddData({"", "", memo}, 0, 5);
  m_view->List()->setFocus();
  ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(Qt::CTRL | Qt::Key_A)));
  EXPECT_EQ(m_view->List()->GetSelectedRows().size(), 2u);

  // Open and delete run the view's own answers, as the list's messages do.
  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_Open));
  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_Delete));
  // No "command" entries stand beside these two, which shows that the skeleton ran the commands
  // itself and called the view's overrides.
  EXPECT_EQ(m_view->calls, (std::vector<std::string>{"open", "delete"}));
  m_view->calls.clear();

  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_Search));
  // The 16 comes from the traits' common commands and is set as a host property; the request to
  // open the search window follows below.
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 16);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Search);
  EXPECT_EQ(m_log.opened[0].db, m_db);

  // The close command closes as the window manager's close does.
  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_Close));
  EXPECT_EQ(m_view->calls, std::vector<std::string>{"close"});
}

TEST_F(RecordListViewTest, AnotherDatabaseOpensTheChosenListOrNothing) {
  std::string name = "second";
  int32_t second = 0;
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  bool choose = true;
  int shownEmpty = 0;
  // Stands in for the selection dialog: true with a row chosen accepts, false cancels. It refers
  // to this test's local variables, so it has to be replaced again before the test ends.
  const DBSelectFunction old = SetDBSelectFunction([&](CDBSelectModel& model) {
    // Counts the times a choice was offered with nothing to choose from. In the loop below that
    // would mean an unreadable list passed off as an empty one, so the count must stay 0.
    if (model.Rows().empty()) ++shownEmpty;
    return choose && !model.Rows().empty() && model.Choose(0);
  });

  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_OtherDatabase));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_OpenListWindow);
  EXPECT_EQ(m_log.opened[0].db, second);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_MemoList);

  // A cancelled choice opens nothing and says nothing.
  choose = false;
  ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_OtherDatabase));
  EXPECT_EQ(m_log.opened.size(), 1u);
  EXPECT_TRUE(m_boxes.empty());

  // With the storage failing at each statement of the command in turn: a
  // database list that cannot be read is said in words and opens nothing,
  // never an empty selection nor a silent cancel.
  choose = true;
  bool unreadSaid = false;
  // Fails the first statement, then the second, and so on. A round that ran fewer than n
  // statements never reached the one to fail, so the whole command has been covered and the loop
  // ends. Were there five statements, round six would count five and stop.
  for (int64_t n = 1;; ++n) {
    // Stops the test if the number of statements keeps growing with n, as the loop has no other
    // bound.
    ASSERT_LT(n, 200) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    m_boxes.clear();
    // Kept to tell the round's outcome: either no window was opened and one box says why, or the
    // right database was opened and nothing was said.
    const size_t opened = m_log.opened.size();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_OtherDatabase));
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    EXPECT_EQ(shownEmpty, 0);
    if (m_log.opened.size() == opened) {
      ASSERT_EQ(m_boxes.size(), 1u);
      // Looks for the text at position 0 only, so the box must begin with these words but may go
      // on with further details.
      EXPECT_EQ(m_boxes[0].rfind("データベースの一覧を読めません。", 0), 0u) << m_boxes[0];
      unreadSaid = true;
    } else {
      EXPECT_EQ(m_log.opened.back().db, second);
      EXPECT_TRUE(m_boxes.empty());
    }
    if (ran < n) break;
  }
  // Without this the loop would also pass if no failure had ever stopped the list from being read.
  EXPECT_TRUE(unreadSaid);
  SetDBSelectFunction(old);
}

TEST_F(RecordListViewTest, AListWithoutAToolBarShowsNone) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  EXPECT_TRUE(m_frame->ToolBarShown());
  // The first frame has to go before m_frame takes the second, or nothing would be left to delete
  // it by. Its view goes with it, so m_view is not used from here on.
  delete m_frame.data();

  CListFrameTable bare = TestFrameTable();
  bare.toolBar.clear();
  bare.noToolBar = true;
  m_frame = NewRecordListFrame<CTestListView>(bare);
  ASSERT_NE(m_frame, nullptr);
  m_frame->show();
  EXPECT_FALSE(m_frame->ToolBarShown());
  // The menu and the keys are there all the same.
  ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(Qt::Key_F5)));
  auto* view = dynamic_cast<CTestListView*>(RecordListViewOf(m_frame));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->calls, (std::vector<std::string>{"command " + std::to_string(Cmd_Refresh)}));
}

TEST_F(RecordListViewTest, AWarningBoxIsTheWindowsAndGivesTheAnswer) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  // While the box is up the window counts it as its own (a close waits for
  // it) and the host holds the other windows.
  bool heldWhileOpen = false;
  for (const int answer : {IDYES, IDNO}) {
    m_answer = [&](const CBoxRequest&) {
      // Read while the box is waiting for its answer, the only moment at which the gate should
      // report an open loop; the check after the command sees it closed again.
      heldWhileOpen = m_view->Ostra()->CloseGate().LoopOpen();
      return answer;
    };
    m_boxes.clear();
    ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_Ask));
    // A numbered box is noted by its number, here the 821 that OnCommand gives to WarnBox.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"821"}));
    EXPECT_EQ(m_view->answer, answer);
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_FALSE(m_view->Ostra()->CloseGate().LoopOpen());
  }
}

TEST_F(RecordListViewTest, TheRecordMenusChoiceRunsTheCommandOrSaysTheFailure) {
  m_view = Open();
  ASSERT_NE(m_view, nullptr);
  const std::string menuCommand = "command " + std::to_string(Cmd_Menu);
  const struct {
    const char* name;
    bool shown;
    UINT command;
    const char* failure;
    int answer;
    std::vector<std::string> calls;  // after the menu command itself
    std::vector<std::string> boxes;
  } cases[] = {
      {"no menu", false, Cmd_Always, "", 0, {}, {}},
      {"a command", true, Cmd_Always, "", 1, {"command " + std::to_string(Cmd_Always)}, {}},
      {"a target that failed", true, 0, "起動できません", 1, {}, {"起動できません"}},
      {"a target that started", true, 0, "", 1, {}, {}},
  };
  for (const auto& c : cases) {
    m_view->calls.clear();
    m_boxes.clear();
    // Has to be set before the menu command is chosen, because OnCommand reads it while handling
    // that command.
    m_view->menu = {c.shown, c.command, Utf8ToCp932(c.failure)};
    ASSERT_TRUE(userway::ChooseMenuCommand(m_frame, Cmd_Menu)) << c.name;
    EXPECT_EQ(m_view->answer, c.answer) << c.name;
    std::vector<std::string> calls{menuCommand};
    // The chosen command comes back through OnCommand, so its entry follows the one of the menu
    // command that led to it.
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(m_view->calls, calls) << c.name;
    EXPECT_EQ(m_boxes, c.boxes) << c.name;
  }
}

TEST_F(RecordListViewTest, AListOfAnotherKindIsAnsweredThroughWhatItNames) {
  // Opened by hand, since Open makes a frame with a CTestListView. The frame still goes into
  // m_frame, so that Enabled and TearDown find it.
  m_frame = NewRecordListFrame<CWidgetListView>(TestFrameTable());
  ASSERT_NE(m_frame, nullptr);
  m_frame->show();
  auto* view = dynamic_cast<CWidgetListView*>(RecordListViewOf(m_frame));
  ASSERT_NE(view, nullptr);
  // No list control exists here, so the answers below can only come from the widget, the selection
  // and the row count that the view names itself.
  EXPECT_EQ(view->List(), nullptr);
  const auto own = reinterpret_cast<WPARAM>(static_cast<QWidget*>(view->Items()));
  QWidget stranger;
  const auto other = reinterpret_cast<WPARAM>(&stranger);

  // Empty: open is not asked for, the rows' and selection's commands are off.
  EXPECT_EQ(SendMessage(view, static_cast<UINT>(MsgId[45]), own, 0), 0);
  EXPECT_TRUE(view->calls.empty());
  EXPECT_FALSE(Enabled(Cmd_Rows));
  EXPECT_FALSE(Enabled(Cmd_Selection));

  view->Items()->addItem(QStringLiteral("a"));
  EXPECT_TRUE(Enabled(Cmd_Rows));
  EXPECT_FALSE(Enabled(Cmd_Selection));
  view->Items()->item(0)->setSelected(true);
  EXPECT_TRUE(Enabled(Cmd_Selection));
  EXPECT_EQ(SendMessage(view, static_cast<UINT>(MsgId[45]), own, 0), 0);
  EXPECT_EQ(SendMessage(view, static_cast<UINT>(MsgId[42]), other, 0), -1);
  // Exactly one entry: the first open came with nothing selected, and the delete came from a
  // widget that is not the view's list.
  EXPECT_EQ(view->calls, (std::vector<std::string>{"open"}));
}

}  // namespace
