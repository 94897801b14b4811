// The cabinet window driven as a person would, through the host double,
// with what it shows and what reached the database checked from outside.
#include "BoxShelfWnd.h"
#include "CabNameDlg.h"
#include "CabinetTestDb.h"
#include "CommandFrame.h"
#include "HostIds.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PimEdit.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "SarnetCommands.h"
#include "SarnetFrame.h"
#include "SarnetView.h"
#include "ShelfListWnd.h"
#include "SystemShelfWnd.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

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

// Runs act on the next modal dialog or popup menu once it shows.
void WhenShown(std::function<void(QWidget*)> act) {
  // The poll holds itself only weakly (a strong hold would be a cycle that
  // is never freed); each pending timer holds it strongly until it runs.
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = poll;
  *poll = [act, self] {
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::activeModalWidget();
    if (!w) {
      if (auto again = self.lock()) QTimer::singleShot(5, [again] { (*again)(); });
      return;
    }
    act(w);
  };
  QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Types name into the name dialog and presses OK.
void AnswerName(const QString& name) {
  WhenShown([name](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<CPimEdit*>(QStringLiteral("name"));
    ASSERT_NE(edit, nullptr);
    Type(edit->GetEditor(), name);
    dialog->accept();
  });
}

// Chooses the menu entry whose text is text.
void Choose(const QString& text) {
  WhenShown([text](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->text() == text) {
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    menu->close();
  });
}

class CabinetWindow : public CabinetDb {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    for (auto& f : m_frames) delete f.data();
    CabinetDb::TearDown();
  }
  CSarnetView* Open(int32_t db = 0) {
    m_log.db = db ? db : m_db;
    CCommandFrame* frame = NewSarnetFrame();
    if (!frame) return nullptr;
    m_frames.emplace_back(frame);
    frame->show();
    QApplication::processEvents();
    return SarnetViewOf(frame);
  }
  static void DoubleClick(QWidget* w, QPoint at) { QTest::mouseDClick(w, Qt::LeftButton, {}, at); }
  // Carries the next drag to target's drop at point, with button.
  void DragTo(CBoxShelfWnd* target, QPoint point, int button = 1) {
    QPointer<CBoxShelfWnd> to(target);
    CPIMDropSource::SetDragRunner([to, point, button](CPIMDataObject* data, uint32_t allowed) -> uint32_t {
      EXPECT_EQ(allowed, DROPEFFECT_COPY);
      CPIMDropData& drop = *data->Shared();
      drop.m_ptScreen = to->mapToGlobal(point);
      drop.m_nButton = button;
      to->OnDropOperation(drop);
      return drop.m_dwEffect;
    });
  }
  static void Drag(CBoxShelfWnd* from, QPoint at) {
    QTest::mousePress(from, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(20, 0)), from->mapToGlobal(QPointF(at + QPoint(20, 0))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(from, &move);
    QTest::mouseRelease(from, Qt::LeftButton, {}, at + QPoint(20, 0));
  }

  std::vector<QPointer<QWidget>> m_frames;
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

TEST_F(CabinetWindow, RenamingABoxTellsOtherWindowsAndOpeningItAsksForItsList) {
  Seed(m_db, {{"棚", {"旧"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* row = view->ShelfList()->RowOf(0);
  QTest::mouseClick(row, Qt::LeftButton, {}, row->BoxPoint(0));
  AnswerName(QStringLiteral("新"));
  view->OnCommand(SarnetCmd_RenameBox);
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
  const int32_t addresses = StorageFukuroOf(TIPFLAG_ADDRESS);
  const auto a = static_cast<uint32_t>(PutRecord(other, addresses, TIPFLAG_ADDRESS, ""));
  const auto b = static_cast<uint32_t>(PutRecord(other, addresses, TIPFLAG_ADDRESS, ""));
  const auto memo = static_cast<uint32_t>(PutRecord(other, FUKURO_MEMO, TIPFLAG_MEMO, "メモ"));
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CSystemShelfWnd* system = view->SystemShelf();
  auto drop = [&](std::initializer_list<uint32_t> ids, int box, uint32_t flags = PIMDROP_TIPS) {
    CPIMDropData data;
    data.m_dwFlags = flags;
    data.m_lDBID = other;
    data.SetTips(CSelectTips(ids));
    data.m_ptScreen = system->mapToGlobal(system->BoxPoint(box));
    const int32_t taken = system->OnDropOperation(data);
    QApplication::processEvents();
    return taken;
  };
  const size_t before = FolderOf(m_db, addresses).size();
  EXPECT_EQ(drop({a, memo}, 4), 0);  // one record of another kind: nothing
  EXPECT_EQ(FolderOf(m_db, addresses).size(), before);
  // A suite record drag carries its temporary file too: still records.
  EXPECT_EQ(drop({a, b}, 4, PIMDROP_TIPS | PIMDROP_FILES), 1);
  EXPECT_EQ(FolderOf(m_db, addresses).size(), before + 2);
  EXPECT_TRUE(FolderOf(m_db, FUKURO_DOCUMENT).empty());
}

TEST_F(CabinetWindow, ABoxDraggedToAnotherShelfMovesWithOneSequenceOfNotices) {
  Seed(m_db, {{"一", {"a", "b"}}, {"二", {"c"}}});
  CSarnetView* view = Open();
  ASSERT_NE(view, nullptr);
  CBoxShelfWnd* first = view->ShelfList()->RowOf(0);
  CBoxShelfWnd* second = view->ShelfList()->RowOf(1);
  ASSERT_NE(second, nullptr);
  DragTo(second, second->BoxPoint(0));
  Drag(first, first->BoxPoint(1));
  QApplication::processEvents();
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
  DragTo(row, row->BoxPoint(1), 2);
  Choose(QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽの統合（移動元は削除）"));
  Drag(row, row->BoxPoint(0));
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
  CBoxShelfWnd* to = target->ShelfList()->RowOf(0);
  DragTo(to, to->BoxPoint(0));
  CBoxShelfWnd* from = source->ShelfList()->RowOf(0);
  Drag(from, from->BoxPoint(0));
  QApplication::processEvents();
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
  view->OnCommand(SarnetCmd_ShowSystemShelf);
  EXPECT_TRUE(view->SystemShelf()->isVisible());
  EXPECT_EQ(GetPartsApp()->GetProfileInt("Harnel", "ViewMode", 0), 2);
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
  view->Model()->SelectBox(1, -1);
  view->OnCommand(SarnetCmd_KeyPageDown);
  EXPECT_EQ(view->Model()->GetSelectedShelf(), 2);
  view->Model()->SelectBox(0, 0);
  view->OnCommand(SarnetCmd_KeyPageDown);
  int shelf = -1, box = -1;
  view->Model()->GetSelection(&shelf, &box);
  EXPECT_EQ(shelf, 0);
  EXPECT_EQ(box, -1);
  view->OnCommand(SarnetCmd_KeyDelete);  // the shelf holds a box: asks 834 first
  EXPECT_EQ(m_boxes, std::vector<std::string>{"834"});
}

}  // namespace
}  // namespace sarnettest
