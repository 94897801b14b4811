// The cabinet window driven as a person would, through the host double:
// commands by the menu and the keys, clicks and drags by the pointer, with
// what it shows and what reached the database checked from outside.
#include "BoxShelfWnd.h"
#include "CabNameDlg.h"
#include "CabinetTestDb.h"
#include "ChildProcess.h"
#include "CloseDuringBox.h"
#include "CloseDuringLoop.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "DragTempFiles.h"
#include "EngineSeams.h"
#include "FukuroScope.h"
#include "HeldDatabase.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "PIMListWaitBox.h"
#include "PimEdit.h"
#include "QuenbyApp.h"
#include "RecordDragOut.h"
#include "Registry.h"
#include "RegistryLockHolder.h"
#include "SarnetCommands.h"
#include "SarnetFrame.h"
#include "SarnetView.h"
#include "SecondSuite.h"
#include "ShelfListWnd.h"
#include "SystemShelfWnd.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WorkSteps.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <chrono>
#include <functional>
#include <utility>

namespace sarnettest {
namespace {

// Types text as the input method commits it, one character at a time.
void Type(QWidget* editor, const QString& text) {
  for (const QChar c : text) {
    QInputMethodEvent commit;
    commit.setCommitString(QString(c));
    QApplication::sendEvent(editor, &commit);
  }
}

// True for a menu of a menu bar, or a submenu of one: the menus a command
// is chosen through, which close on their own once it is.
bool IsMenuBarMenu(const QWidget* w) {
  const auto* menu = qobject_cast<const QMenu*>(w);
  if (!menu) return false;
  for (QObject* holder : menu->menuAction()->associatedObjects())
    if (qobject_cast<QMenuBar*>(holder) || IsMenuBarMenu(qobject_cast<QWidget*>(holder))) return true;
  return false;
}

// Runs act on the next modal dialog or pop-up menu once it shows; the menus
// a command is being chosen through are passed over, so a poll that starts
// before the command acts on what the command opens.
void WhenShown(std::function<void(QWidget*)> act) {
  // The poll holds itself only weakly (a strong hold would be a cycle that
  // is never freed); each pending timer holds it strongly until it runs.
  // A poll gives up after a while, so that one whose window never came
  // (a failed test) does not act on another test's windows.
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = poll;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  *poll = [act, self, deadline] {
    QWidget* w = QApplication::activePopupWidget();
    if (IsMenuBarMenu(w)) w = nullptr;
    if (!w) w = QApplication::activeModalWidget();
    if (!w) {
      if (auto again = self.lock(); again && std::chrono::steady_clock::now() < deadline)
        QTimer::singleShot(5, [again] { (*again)(); });
      return;
    }
    act(w);
  };
  QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Types name into the name dialog and presses OK; meanwhile, when given,
// runs while the dialog shows, before the name is typed.
void AnswerName(const QString& name, std::function<void()> meanwhile = {}) {
  WhenShown([name, meanwhile](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    auto* edit = dialog ? dialog->findChild<CPimEdit*>(QStringLiteral("name")) : nullptr;
    if (!edit) {
      // Something else came up: it is closed, and the test fails on what followed.
      ADD_FAILURE() << "no name dialog but " << w->metaObject()->className();
      w->close();
      return;
    }
    if (meanwhile) meanwhile();
    Type(edit->GetEditor(), name);
    dialog->accept();
  });
}

// Clicks the entry `text` of the pop-up menu that shows, with the pointer;
// *clicked turns true once it has, and then (when given) is called to await
// what the entry opens.
void ClickMenuEntry(const QString& text, bool* clicked = nullptr, std::function<void()> then = {}) {
  WhenShown([text, clicked, then](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_NE(menu, nullptr) << "no pop-up menu but " << w->metaObject()->className();
    for (QAction* a : menu->actions())
      if (a->text() == text) {
        QString why;
        EXPECT_TRUE(userway::Click(menu, menu->actionGeometry(a).center(), Qt::LeftButton, {}, &why))
            << why.toStdString();
        if (clicked) *clicked = true;
        if (then) then();
        return;
      }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    menu->close();
  });
}

// Another window's record list, as far as a drag goes: a press and a move
// hand its records out the way every list of the suite does (their ids and
// a temporary suite CSV file of them).
class CRecordList : public QWidget {
 public:
  CRecordList(int32_t db, CSelectTips ids) : m_db(db), m_ids(std::move(ids)) {
    EXPECT_TRUE(m_obj.Init(nullptr));
    setWindowTitle(QStringLiteral("list"));
    resize(160, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { m_at = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton) || m_dragged) return;
    if ((e->position().toPoint() - m_at).manhattanLength() < QApplication::startDragDistance()) return;
    m_dragged = true;
    EXPECT_EQ(DragRecordsOut(this, &m_obj, m_db, m_ids, 0, m_keeper), 0) << "no drag: its file was not made";
  }

 private:
  CULDAObj m_obj;
  int32_t m_db;
  CSelectTips m_ids;
  CDragTempFiles m_keeper;
  QPoint m_at;
  bool m_dragged = false;
};

class CabinetWindow : public korvtest::ModuleWindows<CabinetDb> {
 protected:
  CSarnetView* Open(int32_t db = 0) {
    m_log.db = db ? db : m_db;
    CSarnetView* view = OpenWindow(NewSarnetFrame, SarnetViewOf);
    QApplication::processEvents();
    return view;
  }
  static CCommandFrame* FrameOf(CSarnetView* view) { return static_cast<CCommandFrame*>(view->window()); }
  static void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QString why;
    EXPECT_TRUE(userway::Click(w, at, button, {}, &why)) << why.toStdString();
  }
  static void DoubleClick(QWidget* w, QPoint at) {
    QString why;
    EXPECT_TRUE(userway::DoubleClick(w, at, Qt::LeftButton, {}, &why)) << why.toStdString();
  }
  static void Choose(CSarnetView* view, UINT id) {
    QString why;
    EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), id, &why)) << id << ": " << why.toStdString();
  }
  static void Press(CSarnetView* view, const QKeySequence& keys) {
    QString why;
    EXPECT_TRUE(userway::PressKeys(FrameOf(view), keys, &why)) << keys.toString().toStdString() << ": "
                                                               << why.toStdString();
  }
  static void Drag(QWidget* from, QPoint at, QWidget* to, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    QString why;
    EXPECT_TRUE(userway::Drag(from, at, to, point, button, {}, &why)) << why.toStdString();
    QApplication::processEvents();
  }
  // A record list of db beside the cabinet windows, offering ids.
  CRecordList* ListOf(int32_t db, CSelectTips ids) {
    auto* list = new CRecordList(db, std::move(ids));
    m_frames.emplace_back(list);
    list->move(700, 40);
    list->show();
    QApplication::processEvents();
    return list;
  }
  // The database selection answers with db.
  void SelectDatabase(int32_t db) { ChooseInNextDatabaseChoice(db); }
  // Closed as the host sees it: gone from the screen (or already deleted),
  // and the host told once.
  bool Closed(const QPointer<CCommandFrame>& frame) const {
    return (frame.isNull() || !frame->isVisible()) && m_log.closed == 1;
  }
  // Another suite changes the cabinet now, in a process of its own, and is done.
  void OtherSuite(std::function<bool(CULDAObj&, int32_t db)> step) {
    const int32_t db = m_db;
    korvtest::CSecondSuite second([db, step](CULDAObj& obj, korvtest::CChildProcess&) { return step(obj, db); });
    second.Start();
    EXPECT_TRUE(second.Done());
  }
  // The other suite's changes.
  static bool AddShelf(CULDAObj& obj, int32_t db, const char* name) {
    return obj.PutCab(db, Utf8ToCp932(name), nullptr) == KIT_OK;
  }
  static bool DeleteFirstShelf(CULDAObj& obj, int32_t db) {
    return obj.LoadCabCData(db) == KIT_OK && obj.DelCab(db, 1) == KIT_OK;
  }
  bool Opened(int32_t method, int32_t db, int32_t kind, int32_t folder) const {
    if (m_log.opened.empty()) return false;
    const korvtest::CHostWindowRequest& r = m_log.opened.back();
    return r.method == method && r.db == db && r.kind == kind && r.folder == folder;
  }
};

TEST_F(CabinetWindow, AFirstWindowShowsTheDatabaseAndAPersonCreatesAShelfAndABox) {
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->window()->windowTitle(), QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽ - cabinet"));
  EXPECT_GE(view->width(), 289);
  EXPECT_GE(view->height(), 527);
  CBoxShelfWnd* free = view->ShelfList()->RowOf(0);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->State(), RowState::Free);
  AnswerName(QStringLiteral("書類棚"));
  DoubleClick(free, free->PlatePoint());
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"書類棚", {}}}));
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  ASSERT_EQ(row->State(), RowState::Shelf);
  AnswerName(QStringLiteral("請求書"));
  DoubleClick(row, row->BoxPoint(0));  // the free slot
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"書類棚", {"請求書"}}}));
  // Every dialog went inside the modal bracket.
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST_F(CabinetWindow, AFailedCreationShowsItsTextAndOffersTheTypedNameAgain) {
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* free = view->ShelfList()->RowOf(0);
  QString offeredAgain;
  WhenShown([&offeredAgain](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    Type(dialog->findChild<CPimEdit*>(QStringLiteral("name"))->GetEditor(), QStringLiteral("消えない名前"));
    SqlFaults::FailStatement(1);  // the shelf's write fails
    dialog->accept();
    WhenShown([&offeredAgain](QWidget* again) {
      auto* second = qobject_cast<QDialog*>(again);
      ASSERT_NE(second, nullptr);
      offeredAgain = FromCp932(second->findChild<CPimEdit*>(QStringLiteral("name"))->GetWindowText());
      second->reject();
    });
  });
  DoubleClick(free, free->PlatePoint());
  SqlFaults::FailStatement(0);
  EXPECT_EQ(offeredAgain, QStringLiteral("消えない名前"));
  EXPECT_EQ(m_boxes, std::vector<std::string>{"棚の作成に失敗しました。"});
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(view->Model()->GetShelfCount(), 0);
}

// A box renamed to a name with a character Shift-JIS has no form for: the
// name is refused in words, the dialog stays with what was typed, and the
// box keeps its old name. It used to be stored with '?' in its place.
TEST_F(CabinetWindow, ANameWithACharacterTheRecordsCannotHoldIsRefused) {
  Seed(m_db, {{"棚", {"旧"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  Click(row, row->BoxPoint(0));
  bool stayed = false;
  WhenShown([&](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    auto* edit = dialog ? dialog->findChild<CPimEdit*>(QStringLiteral("name")) : nullptr;
    ASSERT_NE(edit, nullptr);
    Type(edit->GetEditor(), QStringLiteral("新한"));
    QTest::keyClick(edit->GetEditor(), Qt::Key_Return);
    stayed = dialog->isVisible();
    QTest::keyClick(edit->GetEditor(), Qt::Key_Escape);
  });
  Choose(view, SarnetCmd_RenameBox);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"名前に登録できない文字が含まれています。\n別の文字にしてください。"});
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"棚", {"旧"}}}));
  EXPECT_EQ(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_NotifyBox), m_log.methods.end());
}

TEST_F(CabinetWindow, RenamingABoxTellsOtherWindowsAndOpeningItAsksForItsList) {
  Seed(m_db, {{"棚", {"旧"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  Click(row, row->BoxPoint(0));
  AnswerName(QStringLiteral("新"));
  Choose(view, SarnetCmd_RenameBox);
  // The dialog opened with the old name selected, so typing replaced it.
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"棚", {"新"}}}));
  EXPECT_NE(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_NotifyBox), m_log.methods.end());
  const int32_t box = view->Model()->GetBoxId(0, 0);
  DoubleClick(row, row->BoxPoint(0));
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().kind, WindowKind_FileBoxList);
  EXPECT_EQ(m_log.opened.back().folder, box);
}

TEST_F(CabinetWindow, DoubleClickingTheReceivedRecordsBoxAsksForItsList) {
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CSystemShelfWnd* system = view->SystemShelf();
  DoubleClick(system, system->BoxPoint(6));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_OpenListWindow);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_FileBoxList);
  EXPECT_EQ(m_log.opened[0].folder, FUKURO_RECEIVE);
}

TEST_F(CabinetWindow, RecordsOfAnotherDatabaseDroppedOnASystemBoxAreCopiedOnlyWhenAllAreOfItsKind) {
  const int32_t other = NewDatabase("other");
  const auto a = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "一"));
  const auto b = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "二"));
  const auto meeting = static_cast<uint32_t>(PutRecord(other, FUKURO_DAYSCHEDULE, TIPFLAG_DAYSCHEDULE, "会議"));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CSystemShelfWnd* system = view->SystemShelf();
  const size_t before = FolderOf(m_db, FUKURO_MEMO).size();
  CRecordList* mixed = ListOf(other, CSelectTips{a, meeting});
  Drag(mixed, QPoint(20, 20), system, system->BoxPoint(2));  // one record of another kind: nothing
  EXPECT_EQ(FolderOf(m_db, FUKURO_MEMO).size(), before);
  EXPECT_TRUE(FolderOf(m_db, FUKURO_DAYSCHEDULE).empty());
  mixed->hide();
  // A suite record drag carries its temporary file too: still records.
  CRecordList* memos = ListOf(other, CSelectTips{a, b});
  Drag(memos, QPoint(20, 20), system, system->BoxPoint(2));
  EXPECT_EQ(FolderOf(m_db, FUKURO_MEMO).size(), before + 2);
  EXPECT_TRUE(FolderOf(m_db, FUKURO_DOCUMENT).empty());
}

TEST_F(CabinetWindow, ABoxDraggedToAnotherShelfMovesWithOneSequenceOfNotices) {
  Seed(m_db, {{"一", {"a", "b"}}, {"二", {"c"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* first = view->ShelfList()->RowOf(0);
  CBoxShelfWnd* second = view->ShelfList()->RowOf(1);
  ASSERT_NE(second, nullptr);
  Drag(first, first->BoxPoint(1), second, second->BoxPoint(0));
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"一", {"a"}}, {"二", {"b", "c"}}}));
  // The source kept its box until the target moved it: nothing deleted twice.
  EXPECT_EQ(view->Model()->GetBoxCount(0), 1);
  EXPECT_EQ(view->Model()->GetBoxCount(1), 2);
}

TEST_F(CabinetWindow, ARightDropOfABoxOnABoxMergesItWhenChosen) {
  Seed(m_db, {{"一", {"a", "b"}}});
  const auto memo = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "m"));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Model()->DropRecords(0, 0, m_db, CSelectTips{memo}));
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  const int32_t b = view->Model()->GetBoxId(0, 1);
  // A right-button drag: the menu comes at the drop.
  bool chosen = false;
  ClickMenuEntry(QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽの統合（移動元は削除）"), &chosen);
  Drag(row, row->BoxPoint(0), row, row->BoxPoint(1), Qt::RightButton);
  ASSERT_TRUE(korvtest::WaitFor([&] { return chosen; }));
  QApplication::processEvents();
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"一", {"b"}}}));
  EXPECT_EQ(FolderOf(m_db, b), std::vector<uint32_t>{memo});
}

TEST_F(CabinetWindow, MenuOffABoxOffersNoMerge) {
  std::unique_ptr<QMenu> off(CBoxShelfWnd::MakeDropMenu(true, false));
  std::unique_ptr<QMenu> on(CBoxShelfWnd::MakeDropMenu(true, true));
  auto merges = [](QMenu* m) {
    int enabled = 0;
    for (QAction* a : m->actions())
      if (a->text().contains(QStringLiteral("統合")) && a->isEnabled()) ++enabled;
    return enabled;
  };
  EXPECT_EQ(merges(off.get()), 0);
  EXPECT_EQ(merges(on.get()), 2);
}

TEST_F(CabinetWindow, ABoxDraggedToACabinetOfAnotherDatabaseIsCopiedAndTheSourceKeepsIt) {
  Seed(m_db, {{"一", {"a"}}});
  const auto memo = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "持ち出し"));
  const int32_t other = NewDatabase("other");
  Seed(other, {{"外", {}}});
  CSarnetView* source = Open();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->Model()->DropRecords(0, 0, m_db, CSelectTips{memo}));
  CSarnetView* target = Open(other);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->window()->windowTitle(), QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽ - other"));
  FrameOf(target)->move(FrameOf(source)->frameGeometry().topRight() + QPoint(20, 0));
  QApplication::processEvents();
  CBoxShelfWnd* to = target->ShelfList()->RowOf(0);
  CBoxShelfWnd* from = source->ShelfList()->RowOf(0);
  Drag(from, from->BoxPoint(0), to, to->BoxPoint(0));
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"一", {"a"}}}));
  EXPECT_EQ(Stored(other), (std::vector<StoredShelf>{{"外", {"a"}}}));
  const std::vector<uint32_t> copied = FolderOf(other, target->Model()->GetBoxId(0, 0));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_NE(copied[0], 0u);
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  ASSERT_EQ(reader.GetTip(other, 0, static_cast<int32_t>(copied[0])), KIT_OK);
  std::string text;
  reader.GetMemo(text);
  EXPECT_EQ(Cp932ToUtf8(text), "持ち出し");
}

TEST_F(CabinetWindow, TheNameDialogTakesFifteenFullWidthCharactersAndRefusesAnEmptyName) {
  CCabNameDlg dialog(3, "");
  dialog.show();
  Type(dialog.Edit()->GetEditor(), QStringLiteral("一二三四五六七八九十一二三四五六"));
  EXPECT_EQ(Cp932ToUtf8(dialog.Edit()->GetWindowText()), "一二三四五六七八九十一二三四五");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽの新規作成"));
  CCabNameDlg empty(1, "");
  empty.show();
  empty.accept();
  EXPECT_TRUE(empty.isVisible());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "棚名がありません。\n棚の作成には名前が必要です。");
}

TEST_F(CabinetWindow, ViewModeFourOpensWithoutTheSystemShelfAndShowingItWritesTwo) {
  GetPartsApp()->WriteProfileInt("Harnel", "ViewMode", 4);
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->SystemShelf()->isVisible());
  Choose(view, SarnetCmd_ShowSystemShelf);
  EXPECT_TRUE(view->SystemShelf()->isVisible());
  EXPECT_EQ(GetPartsApp()->GetProfileInt("Harnel", "ViewMode", 0), 2);
}

// Behind another program stopped in its settings write, hiding the system
// shelf is told and not done: the shelf and the menu's mark stay as stored.
// The shelf used to go with nothing stored or said, and came back at the
// next opening.
TEST_F(CabinetWindow, AShelfChoiceTheSettingsDoNotTakeIsToldAndNotShown) {
  ASSERT_TRUE(GetPartsApp()->WriteProfileInt("Harnel", "ViewMode", 2));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  auto* frame = static_cast<QMainWindow*>(view->window());
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  Choose(view, SarnetCmd_HideSystemShelf);
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("「KRVS棚/ﾕｰｻﾞ棚表示」の設定を保存できなかったため、変更していません。"), std::string::npos)
      << m_boxes[0];
  EXPECT_NE(m_boxes[0].find("止まっています"), std::string::npos) << m_boxes[0];
  EXPECT_TRUE(view->SystemShelf()->isVisible());
  bool enabled = false, on = false;
  EXPECT_TRUE(userway::MenuItemState(frame, SarnetCmd_ShowSystemShelf, &enabled, &on) && on);
  EXPECT_EQ(GetPartsApp()->GetProfileInt("Harnel", "ViewMode", 0), 2);
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
  Choose(view, SarnetCmd_HideSystemShelf);
  EXPECT_FALSE(view->SystemShelf()->isVisible());
  EXPECT_EQ(GetPartsApp()->GetProfileInt("Harnel", "ViewMode", 0), 4);
  EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(CabinetWindow, ThePaletteTableTakesTheProfilesColours) {
  ASSERT_TRUE(Registry::WriteDword("Main", "MonthColor01", 0x123456));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->PaletteEntry(11), 0x9999CCu);  // the default where the profile has none
  EXPECT_EQ(view->PaletteEntry(10), 0x123456u);
  Registry::DeleteValue("Main", "MonthColor01");
}

TEST_F(CabinetWindow, PageDownWithABoxSelectedSelectsItsOwnShelf) {
  Seed(m_db, {{"一", {"a"}}, {"二", {}}, {"三", {}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  Click(view->ShelfList()->RowOf(1), view->ShelfList()->RowOf(1)->PlatePoint());
  Press(view, QKeySequence(Qt::Key_PageDown));
  EXPECT_EQ(view->Model()->GetSelectedShelf(), 2);
  Click(view->ShelfList()->RowOf(0), view->ShelfList()->RowOf(0)->BoxPoint(0));
  Press(view, QKeySequence(Qt::Key_PageDown));
  int shelf = -1, box = -1;
  view->Model()->GetSelection(&shelf, &box);
  EXPECT_EQ(shelf, 0);
  EXPECT_EQ(box, -1);
  Press(view, QKeySequence(Qt::Key_Delete));  // the shelf holds a box: asks 834 first
  EXPECT_EQ(m_boxes, std::vector<std::string>{"834"});
}

// Every command of the menu once, as a person chooses it: each does what it
// says, and none is greyed while it has something to act on.
TEST_F(CabinetWindow, EveryMenuCommandWorksFromTheMenu) {
  Seed(m_db, {{"一", {"a", "b"}}, {"二", {}}, {"三", {}}});
  const int32_t other = NewDatabase("other");
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CCabinetModel* model = view->Model();
  const QPointer<CCommandFrame> frame = FrameOf(view);
  ASSERT_GE(view->ShelfList()->RowCount(), 3);
  auto row = [view](int shelf) { return view->ShelfList()->RowOf(shelf); };
  auto box = [this](int shelf, int position) {
    const std::vector<StoredShelf> stored = Stored();
    return shelf < static_cast<int>(stored.size()) && position < static_cast<int>(stored[shelf].boxes.size())
               ? stored[shelf].boxes[position]
               : std::string("<none>");
  };
  auto selectBox = [&](int shelf, int position) { Click(row(shelf), row(shelf)->BoxPoint(position)); };
  // dx: a second click on a plate lands elsewhere, so it is no double click.
  auto selectShelf = [&](int shelf, int dx) { Click(row(shelf), row(shelf)->PlatePoint() + QPoint(dx, 0)); };
  QString wizard;
  auto closeWizard = [&wizard] {
    wizard.clear();
    WhenShown([&wizard](QWidget* w) {
      wizard = w->windowTitle();
      EXPECT_NE(qobject_cast<QWizard*>(w), nullptr) << w->metaObject()->className();
      w->close();
    });
  };
  const struct {
    UINT id;
    int32_t kind;
    int32_t folder;
  } systemBoxes[] = {
      {SarnetCmd_OpenPlans, WindowKind_PlanList, FUKURO_PLAN},
      {SarnetCmd_OpenPlans + 1, WindowKind_ScheduleList, FUKURO_SCHEDULE},
      {SarnetCmd_OpenPlans + 2, WindowKind_MemoList, FUKURO_MEMO},
      {SarnetCmd_OpenPlans + 3, WindowKind_ActionList, FUKURO_ACTION},
      {SarnetCmd_OpenPlans + 4, WindowKind_AddressList, FUKURO_ADDRESSBOOK},
      {SarnetCmd_OpenPlans + 5, WindowKind_DocumentList, FUKURO_DOCUMENT},
      {SarnetCmd_OpenPlans + 6, WindowKind_FileBoxList, FUKURO_RECEIVE},
      {SarnetCmd_OpenSearchResults, WindowKind_FileBoxList, FUKURO_SEARCHRESULT},
  };
  std::vector<userway::CCommandCase> cases = {
      {SarnetCmd_OtherDatabase, "opens the cabinet of the database chosen", [&] { SelectDatabase(other); },
       [&] {
         // The host's database property names this window's database again.
         return Opened(HostMethod_OpenWindow, other, WindowKind_Cabinet, 0) &&
                m_log.props[HostProp_DatabaseId] == m_db;
       }},
      {SarnetCmd_OpenSelected, "opens the selected box's list", [&] { selectBox(0, 1); },
       [&] { return Opened(HostMethod_OpenListWindow, m_db, WindowKind_FileBoxList, model->GetBoxId(0, 1)); }},
      {SarnetCmd_RenameBox, "renames the selected box",
       [&] {
         selectBox(0, 0);
         AnswerName(QStringLiteral("甲"));
       },
       [&] { return box(0, 0) == "甲"; }},
      {SarnetCmd_DeleteBox, "deletes the selected box", [&] { selectBox(0, 1); },
       [&] { return Stored()[0].boxes == std::vector<std::string>{"甲"}; }},
      {SarnetCmd_NewBox, "asks the new box's name on the selected shelf",
       [&] {
         selectShelf(1, 0);
         AnswerName(QStringLiteral("新箱"));
       },
       [&] { return box(1, 0) == "新箱"; }},
      {SarnetCmd_RenameShelf, "renames the selected shelf",
       [&] {
         selectShelf(2, 0);
         AnswerName(QStringLiteral("参"));
       },
       [&] { return Stored()[2].name == "参"; }},
      {SarnetCmd_DeleteShelf, "deletes the selected empty shelf", [&] { selectShelf(2, 12); },
       [&] { return Stored().size() == 2; }},
      {SarnetCmd_NewShelf, "asks the new shelf's name", [&] { AnswerName(QStringLiteral("三")); },
       [&] { return Stored().size() == 3 && Stored()[2].name == "三"; }},
      {SarnetCmd_Import, "starts the import wizard", [&] { closeWizard(); },
       [&] { return wizard == QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ - cabinet"); }},
      {SarnetCmd_Export, "starts the export wizard", [&] { closeWizard(); },
       [&] { return wizard == QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ - cabinet"); }},
      {SarnetCmd_HideSystemShelf, "shows the user shelves alone", {},
       [&] { return !view->SystemShelf()->isVisible() && GetPartsApp()->GetProfileInt("Harnel", "ViewMode", 0) == 4; }},
      {SarnetCmd_ShowSystemShelf, "shows the system shelf again", {},
       [&] { return view->SystemShelf()->isVisible() && GetPartsApp()->GetProfileInt("Harnel", "ViewMode", 0) == 2; }},
      {SarnetCmd_Refresh, "reads the cabinet again", [&] { Seed(m_db, {{"外から", {}}}); },
       [&] {
         std::string name;
         model->GetShelfName(model->GetShelfCount() - 1, name);
         return Cp932ToUtf8(name) == "外から";
       }},
  };
  for (const auto& b : systemBoxes) {
    cases.push_back({b.id, "opens a system box's list", {}, [this, b] {
                       return Opened(HostMethod_OpenListWindow, m_db, b.kind, b.folder);
                     }});
  }
  cases.push_back({SarnetCmd_Close, "closes the window", {}, [&] { return Closed(frame); }});
  // Help has no viewer here: it stays greyed.
  bool enabled = true, checked = false;
  ASSERT_TRUE(userway::MenuItemState(FrameOf(view), SarnetCmd_Help, &enabled, &checked));
  EXPECT_FALSE(enabled);
  userway::ExpectCommandsWork(frame, cases);
}

// Every key of the window, typed as a person types it.
TEST_F(CabinetWindow, EveryKeyOfTheWindowWorks) {
  Seed(m_db, {{"一", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}}, {"二", {"k"}}, {"三", {}},
              {"四", {}}, {"五", {}}, {"六", {}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CCabinetModel* model = view->Model();
  const QPointer<CCommandFrame> frame = FrameOf(view);
  auto row = [view](int shelf) { return view->ShelfList()->RowOf(shelf); };
  ASSERT_LT(view->ShelfList()->RowCount(), 6);  // the shelves need scrolling
  auto selection = [model] {
    int shelf = -1, box = -1;
    model->GetSelection(&shelf, &box);
    return std::pair{shelf, box};
  };
  const struct {
    const char* what;
    QKeySequence keys;
    std::function<void()> arrange;
    std::function<bool()> happened;
  } cases[] = {
      {"Tab selects the next box", QKeySequence(Qt::Key_Tab), [&] { Click(row(0), row(0)->BoxPoint(0)); },
       [&] { return selection() == std::pair{0, 1}; }},
      {"Shift+Tab too", QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, [&] { return selection() == std::pair{0, 2}; }},
      {"Right scrolls the boxes", QKeySequence(Qt::Key_Right), {}, [&] { return model->GetBoxDisplayPos(0) == 1; }},
      {"Left scrolls them back", QKeySequence(Qt::Key_Left), {}, [&] { return model->GetBoxDisplayPos(0) == 0; }},
      {"Down scrolls the shelves", QKeySequence(Qt::Key_Down), {}, [&] { return model->GetShelfDisplayPos() == 1; }},
      {"Up scrolls them back", QKeySequence(Qt::Key_Up), {}, [&] { return model->GetShelfDisplayPos() == 0; }},
      {"Page Down selects the next shelf", QKeySequence(Qt::Key_PageDown), [&] { Click(row(1), row(1)->PlatePoint()); },
       [&] { return selection() == std::pair{2, -1}; }},
      {"Page Up the previous one", QKeySequence(Qt::Key_PageUp), {}, [&] { return selection() == std::pair{1, -1}; }},
      {"Return on a shelf renames it", QKeySequence(Qt::Key_Return), [&] { AnswerName(QStringLiteral("弐")); },
       [&] { return Stored()[1].name == "弐"; }},
      {"Return on a box opens its list", QKeySequence(Qt::Key_Return), [&] { Click(row(1), row(1)->BoxPoint(0)); },
       [&] { return Opened(HostMethod_OpenListWindow, m_db, WindowKind_FileBoxList, model->GetBoxId(1, 0)); }},
      {"Delete deletes the selected box", QKeySequence(Qt::Key_Delete), {},
       [&] { return Stored()[1].boxes.empty(); }},
      {"Delete deletes the selected empty shelf", QKeySequence(Qt::Key_Delete),
       [&] { Click(row(2), row(2)->PlatePoint()); }, [&] { return Stored().size() == 5 && Stored()[2].name == "四"; }},
      {"F5 reads the cabinet again", QKeySequence(Qt::Key_F5), [&] { Seed(m_db, {{"外から", {}}}); },
       [&] { return model->GetShelfCount() == 6; }},
      {"Ctrl+W closes the window", QKeySequence(Qt::CTRL | Qt::Key_W), {},
       [&] { return Closed(frame); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.arrange) c.arrange();
    Press(view, c.keys);
    QApplication::processEvents();
    EXPECT_TRUE(c.happened());
  }
}

// The other program of the next test, let go the moment this one begins
// to wait for its lock (the engine's seam hook is a plain function).
korvtest::CSecondSuite* g_goOnWait = nullptr;
bool g_waitMet = false;

// The shelf list scrolled by its key while another program's long batch
// (a copy) adds shelves: the window moves at once, waiting for nothing (the
// position is not stored for that scroll), and every shelf stays listed.
TEST_F(CabinetWindow, ScrollingWhileAnotherProgramsBatchAddsShelvesWaitsForNothingAndLosesNoShelf) {
  Seed(m_db, {{"一", {}}, {"二", {}}, {"三", {}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  const int32_t db = m_db;
  korvtest::CSecondSuite second([db](CULDAObj& obj, korvtest::CChildProcess& self) {
    CFukuroScope batch(obj, db, FUKURO_CABINETLIST, CFukuroScope::kLock);
    if (!batch.IsOpen()) return false;
    self.Tell('b');
    self.AwaitGo();
    for (const char* name : {"四", "五"})
      if (obj.PutCab(db, Utf8ToCp932(name), nullptr) != KIT_OK) return false;
    return batch.Close() == KIT_OK;
  });
  ASSERT_EQ(second.Start(), 'b');
  // Once the scroll meets the batch, the other program goes on and commits:
  // a scroll that waited for it would write after that commit.
  g_goOnWait = &second;
  g_waitMet = false;
  EngineSeams::SetHook([](EngineSeams::CPoint point) {
    if (point != EngineSeams::CPoint::kLockWait || !g_goOnWait) return;
    g_waitMet = true;
    std::exchange(g_goOnWait, nullptr)->Go();
  });
  Press(view, QKeySequence(Qt::Key_Down));
  EngineSeams::SetHook(nullptr);
  if (g_goOnWait) std::exchange(g_goOnWait, nullptr)->Go();
  EXPECT_TRUE(g_waitMet);
  ASSERT_TRUE(second.Done());

  EXPECT_EQ(view->Model()->GetShelfDisplayPos(), 1);
  EXPECT_EQ(view->ShelfList()->RowOf(0), nullptr);
  EXPECT_NE(view->ShelfList()->RowOf(1), nullptr);
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"一", {}}, {"二", {}}, {"三", {}}, {"四", {}}, {"五", {}}}));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
  EXPECT_EQ(other.GetCabDspP(), 0);  // not stored while the other batch held the database
  Choose(view, SarnetCmd_Refresh);
  EXPECT_EQ(Shown(*view->Model()), Stored());
}

// F5 with each of its statements failing in turn: the window shows every shelf with its name and boxes, or says
// so (785) once; the next F5 shows them all with no other word. (A name that could not be read was taken for a
// folder without one: a shelf or box painted without its name, and F5 said nothing.)
TEST_F(CabinetWindow, AnF5ThatCannotReadTheShelvesSaysSo) {
  Seed(m_db, {{"一", {"請求書", "領収書"}}, {"二", {"名簿"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  const std::vector<StoredShelf> whole = Stored();
  ASSERT_EQ(Shown(*view->Model()), whole);
  bool said = false;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200) << "no end to the statements";
    m_boxes.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    Press(view, QKeySequence(Qt::Key_F5));
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    if (m_boxes.empty()) {
      EXPECT_EQ(Shown(*view->Model()), whole);
    } else {
      EXPECT_EQ(m_boxes, std::vector<std::string>{"785"});
      said = true;
    }
    m_boxes.clear();
    Press(view, QKeySequence(Qt::Key_F5));
    EXPECT_EQ(Shown(*view->Model()), whole);
    EXPECT_TRUE(m_boxes.empty());
    if (ran < n || HasFailure()) break;
  }
  EXPECT_TRUE(said);
}

// Records dragged out of a list onto a box's spine: the drag comes into the
// shelf row at its edge and goes on to the spine, where they are filed.
TEST_F(CabinetWindow, RecordsDraggedFromAListOntoABoxSpineAreFiledInThatBox) {
  Seed(m_db, {{"棚", {"請求書", "領収書"}}});
  const auto a = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "一"));
  const auto b = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "二"));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  CRecordList* list = ListOf(m_db, CSelectTips{a, b});
  Drag(list, QPoint(20, 20), row, row->BoxPoint(1));
  EXPECT_EQ(FolderOf(m_db, view->Model()->GetBoxId(0, 1)), (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(FolderOf(m_db, view->Model()->GetBoxId(0, 0)).empty());
  EXPECT_TRUE(FolderOf(m_db, FUKURO_DOCUMENT).empty());  // the drag's file is no document
}

// Records dropped on a box, or copied in from another database onto a
// system box, whose write fails: the failure is said, and nothing landed.
// Both ended silently, as if the drop had been taken.
TEST_F(CabinetWindow, ARecordDropOrCopyThatCannotBeStoredIsSaid) {
  Seed(m_db, {{"棚", {"請求書"}}});
  const auto a = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "一"));
  const int32_t other = NewDatabase("other");
  const auto b = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "二"));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  const size_t memos = FolderOf(m_db, FUKURO_MEMO).size();

  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  CRecordList* list = ListOf(m_db, CSelectTips{a});
  SqlFaults::FailCommit(1);
  Drag(list, QPoint(20, 20), row, row->BoxPoint(0));
  SqlFaults::FailCommit(0);
  EXPECT_TRUE(FolderOf(m_db, view->Model()->GetBoxId(0, 0)).empty());
  list->hide();

  CSystemShelfWnd* system = view->SystemShelf();
  CRecordList* memo = ListOf(other, CSelectTips{b});
  SqlFaults::FailCommit(1);
  Drag(memo, QPoint(20, 20), system, system->BoxPoint(2));
  SqlFaults::FailCommit(0);
  EXPECT_EQ(FolderOf(m_db, FUKURO_MEMO).size(), memos);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"ﾌｧｲﾙﾎﾞｯｸｽへの登録に失敗しました。", "ﾃﾞｰﾀのｺﾋﾟｰに失敗しました。"}));
}

// Records dropped on a box of many, and a box merged into it, are each
// looked up once against the box's references: the work doubles as the
// records double. Each was sought through the whole box (200,000 dropped
// on a box of 200,000: 13.7 s on the window's thread).
TEST_F(CabinetWindow, DroppingOrMergingManyRecordsLooksEachUpOnce) {
  std::vector<size_t> drops, merges;
  for (const int n : {1000, 2000}) {
    const int32_t db = NewDatabase("many" + std::to_string(n));
    Seed(db, {{"棚", {"多", "併"}}});
    std::vector<int32_t> made;
    const auto memo = [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO); };
    ASSERT_EQ(korvfill::FillRecords(m_obj, db, FUKURO_MEMO, 3 * n, memo, &made), KIT_OK);
    CSelectTips held, dropped, merged;
    for (int i = 0; i < n; ++i) {
      held.Add(static_cast<uint32_t>(made[static_cast<size_t>(i)]));
      dropped.Add(static_cast<uint32_t>(made[static_cast<size_t>(n + i)]));
      merged.Add(static_cast<uint32_t>(made[static_cast<size_t>(2 * n + i)]));
    }
    CSarnetView* view = Open(db);
    ASSERT_NE(view, nullptr);
    CCabinetModel* model = view->Model();
    const int32_t target = model->GetBoxId(0, 0);
    ASSERT_EQ(m_obj.PutTipToFukuro(db, target, held), KIT_OK);
    ASSERT_EQ(m_obj.PutTipToFukuro(db, model->GetBoxId(0, 1), merged), KIT_OK);
    CBoxShelfWnd* row = view->ShelfList()->RowOf(0);

    size_t before = model->Work();
    Drag(ListOf(db, dropped), QPoint(20, 20), row, row->BoxPoint(0));
    drops.push_back(model->Work() - before);
    ASSERT_EQ(FolderOf(db, target).size(), static_cast<size_t>(2 * n));

    before = model->Work();
    bool chosen = false;
    ClickMenuEntry(QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽの統合（移動元は削除）"), &chosen);
    Drag(row, row->BoxPoint(1), row, row->BoxPoint(0), Qt::RightButton);
    ASSERT_TRUE(korvtest::WaitFor([&] { return chosen; }));
    QApplication::processEvents();
    merges.push_back(model->Work() - before);
    ASSERT_EQ(FolderOf(db, target).size(), static_cast<size_t>(3 * n));
    // Each id once against the box, and each of the box's once into the look-up.
    EXPECT_LE(drops.back(), static_cast<size_t>(2 * n)) << n;
    EXPECT_LE(merges.back(), static_cast<size_t>(3 * n)) << n;
  }
  EXPECT_LE(drops[1], 2 * drops[0] + 16);
  EXPECT_LE(merges[1], 2 * merges[0] + 16);
}

// A box of many merged into a box of as many by the right drop's menu: the
// merge writes its references in slices and asks between them, so its box
// comes while it works and moves as it goes (the whole merge ran inside
// the menu's command, the window frozen with no box: 8 to 12 s at
// 200,000). Left alone it lands whole; 中止 in its box (Esc) lands nothing
// (the target keeps what it held, the source box stays) and says no failure.
TEST_F(CabinetWindow, AMergeOfManyShowsItsBoxAndItsStopLandsNothing) {
  constexpr int kMany = 20000;
  struct Case {
    const char* what;
    bool stop;
  } const cases[] = {{"left alone", false}, {"中止 pressed", true}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t db = NewDatabase("merge" + std::to_string(round++));
    Seed(db, {{"棚", {"多", "併"}}});
    std::vector<int32_t> made;
    const auto memo = [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO); };
    ASSERT_EQ(korvfill::FillRecords(m_obj, db, FUKURO_MEMO, 2 * kMany, memo, &made), KIT_OK);
    CSelectTips held, merged;
    for (int i = 0; i < kMany; ++i) {
      held.Add(static_cast<uint32_t>(made[static_cast<size_t>(i)]));
      merged.Add(static_cast<uint32_t>(made[static_cast<size_t>(kMany + i)]));
    }
    CSarnetView* view = Open(db);
    ASSERT_NE(view, nullptr);
    CCabinetModel* model = view->Model();
    const int32_t target = model->GetBoxId(0, 0), source = model->GetBoxId(0, 1);
    ASSERT_EQ(m_obj.PutTipToFukuro(db, target, held), KIT_OK);
    ASSERT_EQ(m_obj.PutTipToFukuro(db, source, merged), KIT_OK);
    CBoxShelfWnd* row = view->ShelfList()->RowOf(0);

    SetWorkBoxMoment(0);
    int turns = 0;
    QString shown;
    SetWorkStepHook([&](CPIMListWaitBox* box) {
      ++turns;
      shown = box->Text()->text();
      if (!c.stop) return;
      // Esc: the drop's menu comes, and the merge runs, while the test's drag still holds the pointer's button.
      QString why;
      EXPECT_TRUE(userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &why)) << why.toStdString();
    });
    bool chosen = false;
    ClickMenuEntry(QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽの統合（移動元は削除）"), &chosen);
    Drag(row, row->BoxPoint(1), row, row->BoxPoint(0), Qt::RightButton);
    ASSERT_TRUE(korvtest::WaitFor([&] { return chosen; }));
    QApplication::processEvents();
    SetWorkStepHook(nullptr);
    SetWorkBoxMoment(-1);

    EXPECT_TRUE(shown.startsWith(QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽを統合しています。"))) << shown.toStdString();
    EXPECT_TRUE(m_boxes.empty());
    if (c.stop) {
      EXPECT_EQ(turns, 1);
      EXPECT_EQ(FolderOf(db, target).size(), static_cast<size_t>(kMany));
      EXPECT_EQ(FolderOf(db, source).size(), static_cast<size_t>(kMany));
      EXPECT_EQ(model->GetBoxCount(0), 2);
    } else {
      // Asked all along: a turn a slice of some hundreds of references, at the least.
      EXPECT_GE(turns, kMany / 1000);
      EXPECT_EQ(FolderOf(db, target).size(), static_cast<size_t>(2 * kMany));
      EXPECT_EQ(model->GetBoxCount(0), 1);
    }
  }
}

// The right button: a click without a move offers the box's menu at the
// release; a drag offers move, copy and merge at the drop.
TEST_F(CabinetWindow, TheRightButtonClicksForTheMenuAndDragsForMoveCopyOrMerge) {
  Seed(m_db, {{"一", {"a", "b"}}, {"二", {"c"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* first = view->ShelfList()->RowOf(0);
  CBoxShelfWnd* second = view->ShelfList()->RowOf(1);
  bool chosen = false;
  ClickMenuEntry(QStringLiteral("名前変更(&R)..."), &chosen, [] { AnswerName(QStringLiteral("乙")); });
  Click(first, first->BoxPoint(1), Qt::RightButton);
  ASSERT_TRUE(korvtest::WaitFor([&] { return chosen; }));
  QApplication::processEvents();
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"一", {"a", "乙"}}, {"二", {"c"}}}));

  chosen = false;
  ClickMenuEntry(QStringLiteral("ｺﾋﾟｰ(&C)"), &chosen);
  Drag(first, first->BoxPoint(0), second, second->BoxPoint(0), Qt::RightButton);
  ASSERT_TRUE(korvtest::WaitFor([&] { return chosen; }));
  QApplication::processEvents();
  EXPECT_EQ(Stored(), (std::vector<StoredShelf>{{"一", {"a", "乙"}}, {"二", {"a", "c"}}}));
}

// The program closes while a menu of the cabinet is up: a box's menu (the
// right button clicked on it) or the move-or-copy menu of a right drag. The
// menu stays until the person dismisses it, the window with it; then the
// window goes once, and the shelves stay as they were.
TEST_F(CabinetWindow, TheProgramClosingWaitsForTheCabinetsMenus) {
  const std::vector<StoredShelf> seeded{{"一", {"a", "b"}}, {"二", {"c"}}};
  Seed(m_db, seeded);
  struct Case {
    const char* what;
    std::function<void(CSarnetView*)> open;
  } const cases[] = {
      {"a box's menu",
       [](CSarnetView* view) {
         CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
         Click(row, row->BoxPoint(1), Qt::RightButton);
       }},
      {"a right drag's menu",
       [](CSarnetView* view) {
         CBoxShelfWnd* first = view->ShelfList()->RowOf(0);
         CBoxShelfWnd* second = view->ShelfList()->RowOf(1);
         Drag(first, first->BoxPoint(0), second, second->BoxPoint(0), Qt::RightButton);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_log.closed = 0;
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(userway::WaitedForTheLoop(
        userway::CloseDuringMenu(FrameOf(view), [&] { c.open(view); }, userway::HostQueryClose(view->Ostra()))));
    EXPECT_EQ(m_log.closed, 1);
    EXPECT_EQ(Stored(), seeded);
  }
}

// Another suite adds a shelf after this window read the list, and the
// window then makes or deletes a shelf: it shows the list as its own batch
// read it, every row with its name, never a row of its old cache.
TEST_F(CabinetWindow, AShelfMadeOrDeletedAfterAnotherSuiteAddedOneShowsTheListAsStored) {
  struct Case {
    const char* what;
    std::function<void(CSarnetView*)> act;
    Shelves expected;
  } cases[] = {
      {"a shelf made in the free row",
       [](CSarnetView* view) {
         CBoxShelfWnd* free = view->ShelfList()->RowOf(2);
         ASSERT_NE(free, nullptr);
         ASSERT_EQ(free->State(), RowState::Free);
         AnswerName(QStringLiteral("B4"));
         DoubleClick(free, free->PlatePoint());
       },
       {{"B1", {}}, {"B2", {"x"}}, {"A", {}}, {"B4", {}}}},
      {"a shelf deleted",
       [](CSarnetView* view) {
         CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
         Click(row, row->PlatePoint());
         Choose(view, SarnetCmd_DeleteShelf);
       },
       {{"B2", {"x"}}, {"A", {}}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_db = NewDatabase("case" + std::to_string(n++));
    Seed(m_db, {{"B1", {}}, {"B2", {"x"}}});
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->ShelfList()->RowCount(), 3);
    OtherSuite([](CULDAObj& obj, int32_t db) { return AddShelf(obj, db, "A"); });
    c.act(view);
    EXPECT_EQ(Stored(), c.expected);
    EXPECT_EQ(Shown(*view->Model()), c.expected);
    // Every shelf stands in a row of its own, and the row after them is free.
    const int count = static_cast<int>(c.expected.size());
    for (int i = 0; i <= count; ++i) {
      CBoxShelfWnd* row = view->ShelfList()->RowOf(i);
      if (!row) continue;  // scrolled out of sight
      EXPECT_EQ(row->State(), i < count ? RowState::Shelf : RowState::Free) << i;
    }
    EXPECT_TRUE(m_boxes.empty() || m_boxes == std::vector<std::string>{"836"});
    m_boxes.clear();
  }
}

// Another suite takes a shelf off above the one acted on while the window
// asks for a name or a confirmation: what was chosen is still what is
// written, found where it stands now, and the window shows the list as stored.
TEST_F(CabinetWindow, WorkOnAShelfOrBoxFindsItWhereAnotherSuiteMovedIt) {
  const auto shiftWhileAsked = [this] {
    OtherSuite([](CULDAObj& obj, int32_t db) { return DeleteFirstShelf(obj, db); });
  };
  struct Case {
    const char* what;
    std::function<void(CSarnetView*)> act;
    Shelves expected;
  } cases[] = {
      {"a box made on the chosen shelf's free slot",
       [&](CSarnetView* view) {
         CBoxShelfWnd* row = view->ShelfList()->RowOf(2);
         AnswerName(QStringLiteral("新箱"), shiftWhileAsked);
         DoubleClick(row, row->BoxPoint(1));  // the free slot after b
       },
       {{"二", {"a"}}, {"三", {"b", "新箱"}}}},
      {"the shelf renamed",
       [&](CSarnetView* view) {
         CBoxShelfWnd* row = view->ShelfList()->RowOf(2);
         Click(row, row->PlatePoint());
         AnswerName(QStringLiteral("参"), shiftWhileAsked);
         Choose(view, SarnetCmd_RenameShelf);
       },
       {{"二", {"a"}}, {"参", {"b"}}}},
      {"the box renamed",
       [&](CSarnetView* view) {
         CBoxShelfWnd* row = view->ShelfList()->RowOf(2);
         Click(row, row->BoxPoint(0));
         AnswerName(QStringLiteral("乙"), shiftWhileAsked);
         Choose(view, SarnetCmd_RenameBox);
       },
       {{"二", {"a"}}, {"三", {"乙"}}}},
      {"the box deleted",
       [&](CSarnetView* view) {
         CBoxShelfWnd* row = view->ShelfList()->RowOf(2);
         Click(row, row->BoxPoint(0));
         m_answer = [&](const CBoxRequest& r) {
           if (r.number == 837) shiftWhileAsked();
           return IDYES;
         };
         Choose(view, SarnetCmd_DeleteBox);
       },
       {{"二", {"a"}}, {"三", {}}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_db = NewDatabase("case" + std::to_string(n++));
    Seed(m_db, {{"一", {}}, {"二", {"a"}}, {"三", {"b"}}});
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->ShelfList()->RowCount(), 3);
    c.act(view);
    m_answer = nullptr;
    EXPECT_EQ(Stored(), c.expected);
    EXPECT_EQ(Shown(*view->Model()), c.expected);
    EXPECT_TRUE(m_boxes.empty() || m_boxes == std::vector<std::string>{"837"});
    m_boxes.clear();
  }
}

// A box dragged onto the free slot after the last box of its own shelf
// goes to the end of that shelf. It was refused as a place past the list
// (3004), said only as a failed move.
TEST_F(CabinetWindow, ABoxDroppedOnTheFreeSlotOfItsOwnShelfGoesToItsEnd) {
  Seed(m_db, {{"一", {"a", "b", "c"}}, {"二", {"d"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  Drag(row, row->BoxPoint(0), row, row->BoxPoint(3));
  const Shelves moved = {{"一", {"b", "c", "a"}}, {"二", {"d"}}};
  EXPECT_EQ(Stored(), moved);
  EXPECT_EQ(Shown(*view->Model()), moved);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// A drop on a box another suite deleted, and a copy of a shelf another
// suite deleted in its database: the failure says why, nothing lands, and
// the window shows the cabinet as stored, the deleted box no longer among it.
// Both were said only as failures, and the window went on showing the box.
TEST_F(CabinetWindow, ADropOnOrFromWhatAnotherSuiteDeletedSaysSoAndShowsTheCabinetAsStored) {
  const std::string gone =
      "\n選んだ棚またはﾌｧｲﾙﾎﾞｯｸｽ、またはドロップした先は、ほかのウィンドウかプログラムで削除されています。"
      "\nウィンドウには、いま保存されている内容を表示しています。";
  // Another suite deletes the shelf or box listed at (cab, box) of db: box -1 the shelf.
  const auto deleteIn = [](int32_t db, int cab, int box, int32_t id) {
    korvtest::CSecondSuite second([=](CULDAObj& obj, korvtest::CChildProcess&) {
      CFukuroScope batch(obj, db, FUKURO_CABINETLIST, CFukuroScope::kLock);
      if (obj.LoadCabCData(db) != KIT_OK) return false;
      if ((box < 0 ? obj.DelCab(db, cab) : obj.DelKFl(db, cab, box)) != KIT_OK) return false;
      return obj.FukuroDelete(db, id) == KIT_OK && batch.Close() == KIT_OK;
    });
    second.Start();
    EXPECT_TRUE(second.Done());
  };
  {
    SCOPED_TRACE("records dropped on a box another suite deleted");
    Seed(m_db, {{"棚", {"請求書", "領収書"}}});
    const auto a = static_cast<uint32_t>(PutRecord(m_db, FUKURO_MEMO, TIPFLAG_MEMO, "一"));
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    deleteIn(m_db, 1, 1, view->Model()->GetBoxId(0, 1));
    CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
    CRecordList* list = ListOf(m_db, CSelectTips{a});
    Drag(list, QPoint(20, 20), row, row->BoxPoint(1));
    list->hide();
    EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙﾎﾞｯｸｽへの登録に失敗しました。" + gone});
    EXPECT_EQ(Stored(), (Shelves{{"棚", {"請求書"}}}));
    EXPECT_EQ(Shown(*view->Model()), Stored());
    EXPECT_TRUE(FolderOf(m_db, view->Model()->GetBoxId(0, 0)).empty());
    m_boxes.clear();
  }
  {
    SCOPED_TRACE("a shelf of another database copied in after another suite deleted it there");
    m_db = NewDatabase("target");
    Seed(m_db, {{"一", {}}});
    const int32_t other = NewDatabase("source");
    Seed(other, {{"外", {"x"}}, {"残", {}}});
    CSarnetView* target = Open();
    ASSERT_NE(target, nullptr);
    CSarnetView* source = Open(other);
    ASSERT_NE(source, nullptr);
    FrameOf(source)->move(FrameOf(target)->frameGeometry().topRight() + QPoint(20, 0));
    QApplication::processEvents();
    const int32_t shelf = source->Model()->GetShelfId(0);
    const int folders = FolderCount();
    deleteIn(other, 1, -1, shelf);
    CBoxShelfWnd* from = source->ShelfList()->RowOf(0);
    CBoxShelfWnd* to = target->ShelfList()->RowOf(0);
    Drag(from, from->PlatePoint(), to, to->PlatePoint());
    EXPECT_EQ(m_boxes, std::vector<std::string>{"棚のｺﾋﾟｰに失敗しました。" + gone});
    EXPECT_EQ(Stored(), (Shelves{{"一", {}}}));
    EXPECT_EQ(FolderCount(), folders);
    EXPECT_EQ(Shown(*target->Model()), Stored());
  }
}

// Another suite moves the shelves after the window showed its first rows;
// scrolling on shows every shelf once, in the order stored. It showed the
// shelf at each position of the list as stored now: one shelf twice, and
// another not at all.
TEST_F(CabinetWindow, ScrollingAfterAnotherSuiteMovedShelvesShowsEachShelfOnceAsStored) {
  Seed(m_db, {{"一", {"a"}}, {"二", {"b"}}, {"三", {"c"}}, {"四", {"d"}}, {"五", {"e"}}, {"六", {"f"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_LT(view->ShelfList()->RowCount(), 6);
  OtherSuite([](CULDAObj& obj, int32_t db) { return obj.LoadCabCData(db) == KIT_OK && obj.MoveCab(db, 1, -1) == KIT_OK; });
  for (int i = 0; i < 5; ++i) Press(view, QKeySequence(Qt::Key_Down));
  const Shelves moved = {{"二", {"b"}}, {"三", {"c"}}, {"四", {"d"}}, {"五", {"e"}}, {"六", {"f"}}, {"一", {"a"}}};
  EXPECT_EQ(Stored(), moved);
  EXPECT_EQ(Shown(*view->Model()), moved);
}

// A failure box says why, when the reason is one a person can act on, and
// nothing of the failed work stays.
TEST_F(CabinetWindow, AFailureSaysWhyWhenTheDatabaseIsHeldOrTheCabinetChangedOrTheShelfIsGone) {
  const std::string asStored = "\nウィンドウには、いま保存されている内容を表示しています。";
  {
    SCOPED_TRACE("held by another suite");
    Seed(m_db, {{"一", {}}});
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    const int folders = FolderCount();
    CBoxShelfWnd* free = view->ShelfList()->RowOf(1);
    {
      korvtest::CHeldDatabase held(m_db, FUKURO_MEMO);
      ASSERT_TRUE(held.Holding());
      // The name is offered again after the failure: that second ask is declined.
      WhenShown([](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        Type(dialog->findChild<CPimEdit*>(QStringLiteral("name"))->GetEditor(), QStringLiteral("二"));
        dialog->accept();
        WhenShown([](QWidget* again) {
          auto* second = qobject_cast<QDialog*>(again);
          ASSERT_NE(second, nullptr);
          second->reject();
        });
      });
      DoubleClick(free, free->PlatePoint());
      EXPECT_TRUE(held.LetGo());
    }
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.front(),
              "棚の作成に失敗しました。\nほかのプログラムがデータベースを使用中のため、保存できませんでした。\n"
              "しばらくしてから、もう一度お試しください。");
    EXPECT_EQ(Stored(), (Shelves{{"一", {}}}));
    EXPECT_EQ(FolderCount(), folders);
    EXPECT_EQ(Shown(*view->Model()), Stored());
    m_boxes.clear();
  }
  {
    SCOPED_TRACE("changed by another suite after the person was asked");
    m_db = NewDatabase("changed");
    Seed(m_db, {{"一", {"a"}}, {"二", {}}, {"三", {}}});
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    CBoxShelfWnd* row = view->ShelfList()->RowOf(1);
    Click(row, row->PlatePoint());
    // Asked about an empty shelf, the person says yes while another suite
    // files a box on it: the box is not deleted unasked.
    m_answer = [this](const CBoxRequest& r) {
      if (r.number == 836)
        OtherSuite([](CULDAObj& obj, int32_t db) {
          return obj.LoadCabCData(db) == KIT_OK && obj.PutKFl(db, 2, "b", nullptr) == KIT_OK;
        });
      return r.type & MB_YESNO ? IDYES : IDOK;
    };
    Choose(view, SarnetCmd_DeleteShelf);
    m_answer = nullptr;
    const Shelves filed = {{"一", {"a"}}, {"二", {"b"}}, {"三", {}}};
    EXPECT_EQ(m_boxes, (std::vector<std::string>{
                           "836", "棚の削除に失敗しました。\n一覧を読み込んだ後に他の処理が変更した可能性があるため、保存して"
                                  "いません。やり直してください。" + asStored}));
    EXPECT_EQ(Stored(), filed);
    EXPECT_EQ(Shown(*view->Model()), filed);
    m_boxes.clear();
  }
  {
    SCOPED_TRACE("the shelf gone");
    m_db = NewDatabase("gone");
    Seed(m_db, {{"一", {}}, {"二", {}}});
    CSarnetView* view = Open();
    ASSERT_NE(view, nullptr);
    CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
    AnswerName(QStringLiteral("箱"), [this] { OtherSuite(DeleteFirstShelf); });
    DoubleClick(row, row->BoxPoint(0));
    EXPECT_EQ(m_boxes, (std::vector<std::string>{
                           "ﾌｧｲﾙﾎﾞｯｸｽの作成に失敗しました。\n選んだ棚またはﾌｧｲﾙﾎﾞｯｸｽ、またはドロップした先は、"
                           "ほかのウィンドウかプログラムで削除されています。" +
                           asStored}));
    EXPECT_EQ(Stored(), (Shelves{{"二", {}}}));
    EXPECT_EQ(Shown(*view->Model()), Stored());
  }
}

}  // namespace
}  // namespace sarnettest
