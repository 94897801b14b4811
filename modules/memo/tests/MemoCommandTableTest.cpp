// Every menu command of the memo window and the memo list chosen once from
// the window's menu, as a person does, with what it must do to the window
// and to the database; and every key of the two windows typed once.
#include "BitmapMemoField.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoImageWnd.h"
#include "MemoListView.h"
#include "MemoTestDb.h"
#include "MemoView.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PimEdit.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QWizard>

#include <algorithm>
#include <functional>
#include <memory>

namespace memocommands {
namespace {

using korvtest::WhenModal;
using memotest::StoredMemo;

// Tests here drive one open window through a table of commands or keys. Each entry may arrange
// something first and then checks the window, the stored memo, the boxes shown or the host's log.
// The entries of a table share the window, the database and the clipboard, so a later one often
// starts from what an earlier one left. Moving or removing an entry can therefore break those
// below it, and the entry that closes the window stands last.
class MemoCommandTable : public korvtest::ModuleWindows<memotest::MemoDb> {
 protected:
  void TearDown() override {
    // Let go before the base takes its part down. Left to the member's own destructor it would
    // live longer, since the fixture object is destroyed only after TearDown has run.
    m_pdf.reset();
    ModuleWindows::TearDown();
  }
  CCommandFrame* Open(CCommandFrame* frame) { return Keep(frame); }
  CCommandFrame* OpenMemoFrame(int32_t id) { return KeepRecordFrame(id, NewMemoFrame); }
  // A memo holding links to the given records.
  int32_t PutLinked(const std::string& text, const CSelectTips& links) {
    // The text is stored first because the links are added to an existing record: the memo is read
    // back into m_obj, given its links and written again under the same id.
    const int32_t id = PutText(text);
    // The scope lasts to the return, so the read, the change of links and the write happen under
    // one folder lock. PutText above has finished before the lock is taken.
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    EXPECT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
    m_obj.SetLinkData(links);
    // PutTip takes the id through a pointer, so it gets a copy, and the id returned stays the one
    // PutText gave.
    int32_t same = id;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &same), KIT_OK);
    return id;
  }
  // The id of a memo stored since `before` was taken (0: none).
  int32_t Added(const std::vector<uint32_t>& before) {
    // Gives the first id in folder order that `before` lacks, so it names the new memo only when
    // one memo was added since. Take `before` right ahead of the command: with {1, 2} before and
    // {1, 2, 3} now the result is 3.
    for (uint32_t now : Folder(FUKURO_MEMO))
      if (std::find(before.begin(), before.end(), now) == before.end()) return static_cast<int32_t>(now);
    return 0;
  }
  void PrintTo(const char* name) {
    // Each name gives its own file, and PrintedPages reads the one named last. Call this before
    // the print command, so that the answer is in place when the command asks.
    m_pdfPath = korvtest::TestDir() + "/" + name + ".pdf";
    m_pdf.reset();  // the answer before lets go of the print services first
    // The right side of an assignment is built before the old object is freed, so without the
    // reset above two choices would exist for a moment.
    m_pdf = std::make_unique<printtest::CPdfChoice>(m_pdfPath);
  }
  int PrintedPages() { return printtest::PdfPages(QString::fromStdString(m_pdfPath)); }
  // A negative x stands for "the middle of the widget", which is what the default point asks for;
  // y is not looked at. A click that cannot be made fails the test with its reason but does not
  // stop it.
  static void ClickIn(QWidget* w, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers modifiers = {}) {
    QString why;
    EXPECT_TRUE(userway::Click(w, at.x() < 0 ? w->rect().center() : at, Qt::LeftButton, modifiers, &why))
        << why.toStdString();
  }
  static void ClickRow(CPIMListCtrl* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QAbstractItemView* view = list->GetView();
    // An item's visualRect is in viewport coordinates, so the click goes to the viewport and not
    // to the view around it. The row must be a listed one; RowOf gives -1 for an id that is not.
    ClickIn(view->viewport(), view->visualRect(view->model()->index(row, 2)).center(), modifiers);
  }
  // The listed ids in ascending order: the list's own order follows the
  // entry stamps, which a slow machine may spread over seconds.
  static std::vector<int32_t> Listed(CMemoListView* list) {
    std::vector<int32_t> ids = list->RowIds();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The position in the list's own order, which is what a click needs. Listed sorts its ids, so an
  // index into its result would point to the wrong row.
  static int RowOf(CMemoListView* list, int32_t id) {
    const std::vector<int32_t> ids = list->RowIds();
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
  }
  static void ClickLink(CPIMList* links) {
    // Takes the first link, so the list must hold at least one. As with the rows, the rectangle is
    // in viewport coordinates.
    ClickIn(links->viewport(), links->visualItemRect(links->item(0)).center());
  }
  // A closed window may be deleted or just hidden, and both count. The null test comes first
  // because the QPointer clears itself when the widget is deleted, and isVisible must not be
  // called then.
  static bool Gone(const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); }
  // The edit hands out its text in code page 932; it is converted so that it can be compared with
  // the UTF-8 literals of the tests.
  static std::string Text(CPimEdit* edit) { return Cp932ToUtf8(edit->GetWindowText()); }
  // The last condition keeps an empty text from passing: a selection from 0 to 0 would otherwise
  // match a length of 0. The -1 start values make the check fail if GetSel sets nothing.
  static bool WholeSelected(CPimEdit* edit) {
    int start = -1, end = -1;
    edit->GetSel(start, end);
    return start == 0 && end == edit->GetWindowTextLength() && end > 0;
  }
  static void Press(QWidget* window, const QKeySequence& keys) {
    QString why;
    EXPECT_TRUE(userway::PressKeys(window, keys, &why)) << why.toStdString();
  }

  // Held from PrintTo until the next PrintTo or TearDown, so it is still there while the command
  // prints.
  std::unique_ptr<printtest::CPdfChoice> m_pdf;
  std::string m_pdfPath;
};

// Pictures of the three organizer kinds, as the organizer stores them.
StoredMemo Handwritten() {
  StoredMemo m;
  m.kind = 0x503;
  m.title = "手書き";
  m.picture = {0x34, 0x12, 15, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0xF0};  // 16 x 1, uncompressed
  return m;
}
StoredMemo Ink() {
  StoredMemo m;
  m.kind = 0x504;
  m.title = "インク";
  m.picture = {0x11, 0x00, 0x11, 0x00, 0x00};  // two line breaks
  return m;
}
// The picture is made with the same BitmapMemoField that the tests apply to the clipboard's image,
// so the two can be compared as stored bytes.
StoredMemo Bitmap() {
  StoredMemo m;
  m.kind = 0x502;
  m.title = "絵";
  QImage image(8, 4, QImage::Format_RGB32);
  // An image made from a size alone has undefined pixels, so it is filled before one is set.
  image.fill(Qt::white);
  // One dark pixel off the middle makes a turned picture differ: mirrored in the 8 x 4 image it
  // would sit at (6, 1), upside down at (1, 2).
  image.setPixel(1, 1, qRgb(0, 0, 0));
  m.picture = BitmapMemoField(image);
  return m;
}

// The body's text runs through the table: 本文 at first, 外から after Refresh, empty after Cut, 外から
// again after Undo, 外から表 after Paste, and that is what Save must store. Save closes the window, so
// Board, Delete and Close each get a window of their own afterwards.
TEST_F(MemoCommandTable, EveryMemoWindowCommandWorksFromTheMenu) {
  // Sending a single memo is offered with the organizer link set up.
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  // Stored first, since its id goes into the other memo's links. It is used again at the end, when
  // the first memo has been deleted.
  const int32_t target = PutText("資料");
  const int32_t id = PutLinked("本文", CSelectTips{static_cast<uint32_t>(target)});
  CCommandFrame* frame = OpenMemoFrame(id);
  ASSERT_NE(frame, nullptr);
  CMemoView* v = MemoViewOf(frame);
  // Cleared by Qt if the frame is deleted, so a check can find out that the window is gone without
  // touching a dead pointer.
  const QPointer<QWidget> alive = frame;
  CPIMList* links = v->Links();
  ASSERT_EQ(links->count(), 1);
  CPimEdit* body = v->Body();
  const auto clickBody = [body] { ClickIn(body->GetEditor()); };  // below the text: the caret at its end
  // Set in the arrange step and compared with the count after the command, so sends made by
  // earlier entries do not matter. `before` serves the same way for the folder's ids.
  int sends = 0;
  std::vector<uint32_t> before;
  // An entry is the command, what it should do, an optional step to arrange things and the check.
  // The lambdas capture by reference and so see the variables as they are when the entry runs, not
  // as they were when the table was built.
  const std::vector<userway::CCommandCase> cases = {
      {MemoCmd_New, "asks the host for a new memo window", {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_Memo); }},
      {MemoCmd_ShowList, "asks the host for the memo list", {},
       [&] {
         return LastOpened(HostMethod_OpenListWindow, m_db, WindowKind_MemoList) &&
                m_log.opened.back().folder == FUKURO_MEMO;
       }},
      {MemoCmd_Search, "opens the search for memos", {},
       [&] {
         return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 16;
       }},
      {MemoCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {MemoCmd_Export, "starts the export wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {MemoCmd_PrintScreen, "prints the window", [&] { PrintTo("memo screen"); }, [&] { return PrintedPages() == 1; }},
      {MemoCmd_PrintDetail, "prints the memo", [&] { PrintTo("memo detail"); }, [&] { return PrintedPages() == 1; }},
      {MemoCmd_SendText, "sends the text memo", [&] { sends = Calls(HostMethod_SendToOrganizer); },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {MemoCmd_Refresh, "reads the memo again",
       [&] {
         // The change is made behind the window's back and waiting events are then handled. The
         // old text must still show at that point; otherwise the check after the command could
         // pass without Refresh having read anything.
         WriteElsewhere(id, "外から");
         QApplication::processEvents();
         EXPECT_EQ(Text(body), "本文") << "the window read the change before the command";
       },
       [&] { return alive && Text(body) == "外から" && v->EditState() == 2; }},
      {MemoCmd_OpenLinks, "opens the linked memo", [&] { ClickLink(links); },
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Memo, {uint32_t(target)}); }},
      {MemoCmd_LinksMedium, "shows the links as medium thumbnails", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleMedium && Checked(frame, MemoCmd_LinksMedium); }},
      {MemoCmd_LinksSmall, "shows the links as small thumbnails", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleSmall && Checked(frame, MemoCmd_LinksSmall); }},
      {MemoCmd_LinksList, "shows the links as a list", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleList && Checked(frame, MemoCmd_LinksList); }},
      {MemoCmd_Duplicate, "copies the stored memo without its mark and opens the copy", [&] { before = Folder(FUKURO_MEMO); },
       [&] {
         // The expected text is 外から because the Refresh entry stored it from outside. `before` was
         // taken in the arrange step, so the id found is that of the copy.
         const int32_t copy = Added(before);
         const memotest::ReadBack r = Read(copy);
         return alive && copy != 0 && r.text == "外から" && r.check == 0 &&
                LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Memo, {uint32_t(copy)});
       }},
      {MemoCmd_SelectAll, "selects the whole body", clickBody, [&] { return WholeSelected(body); }},
      {MemoCmd_Copy, "copies the selection", {},
       [&] { return QApplication::clipboard()->text() == QStringLiteral("外から"); }},
      {MemoCmd_Cut, "cuts the selection and marks the memo changed", {},
       [&] { return Text(body).empty() && v->EditState() == 3; }},
      {MemoCmd_Undo, "takes the cut back", {}, [&] { return Text(body) == "外から"; }},
      {MemoCmd_Paste, "pastes the clipboard's text",
       [&] {
         // Replaces the text that Copy and Cut left on the clipboard, so the pasted 表 is told
         // apart from it. The click then puts the caret at the end; pasting at another place or
         // over a selection would not give 外から表.
         QApplication::clipboard()->setText(QStringLiteral("表"));
         clickBody();
       },
       [&] { return Text(body) == "外から表"; }},
      {MemoCmd_CheckOn, "sets the check mark and shows its date", {},
       [&] { return v->CheckBox()->isChecked() && !v->CheckText()->text().isEmpty() && Greyed(frame, MemoCmd_CheckOn); }},
      {MemoCmd_CheckOff, "clears the check mark", {},
       [&] { return !v->CheckBox()->isChecked() && v->CheckText()->text().isEmpty(); }},
      {MemoCmd_SecretOn, "sets the secret mark", {},
       [&] { return v->Memo().secret == 1 && frame->findChild<QPushButton*>(QStringLiteral("secret"))->isChecked(); }},
      {MemoCmd_SecretOff, "clears the secret mark", {},
       [&] { return v->Memo().secret == 0 && !frame->findChild<QPushButton*>(QStringLiteral("secret"))->isChecked(); }},
      {MemoCmd_RemoveLinks, "removes the selected link", [&] { ClickLink(links); }, [&] { return links->count() == 0; }},
      {MemoCmd_Save, "stores the memo and closes the window", {},
       [&] {
         // Sums up the entries above: the text after Paste, no links after RemoveLinks, and both
         // marks back at 0 after being set and cleared. Read goes to the database, so it shows
         // what was stored and not what the window held.
         const memotest::ReadBack r = Read(id);
         return Gone(alive) && r.text == "外から表" && r.links.empty() && r.check == 0 && r.secret == 0;
       }},
  };
  // Help has no viewer on this platform: its item stays greyed.
  EXPECT_TRUE(Greyed(frame, MemoCmd_Help));
  userway::ExpectCommandsWork(frame, cases);

  // The same memo in a new window, since Save closed the first. The board's links are compared as
  // a whole, so the memo must be the only one there.
  CCommandFrame* board = OpenMemoFrame(id);
  ASSERT_NE(board, nullptr);
  userway::ExpectCommandsWork(board, {{MemoCmd_Board, "puts the memo on the board and closes", {},
                                       [&, shown = QPointer<QWidget>(board)] {
                                         return BoardLinks() == std::vector<uint32_t>{uint32_t(id)} && Gone(shown);
                                       }}});
  // Being put on the board left the memo in its folder, so it can be opened once more. No answer
  // of the test's own is set yet, so the question gets the fixture's usual reply.
  CCommandFrame* doomed = OpenMemoFrame(id);
  ASSERT_NE(doomed, nullptr);
  userway::ExpectCommandsWork(doomed, {{MemoCmd_Delete, "deletes the memo after asking and closes", {},
                                        [&, shown = QPointer<QWidget>(doomed)] {
                                          // Three things must hold: the record is gone from the
                                          // database, the last box shown was number 852, and the
                                          // window has closed.
                                          return !Read(id).found && m_boxes.back() == "852" && Gone(shown);
                                        }}});
  // Uses the link target, because the first memo no longer exists.
  CCommandFrame* changed = OpenMemoFrame(target);
  ASSERT_NE(changed, nullptr);
  CMemoView* other = MemoViewOf(changed);
  userway::ExpectCommandsWork(
      changed, {{MemoCmd_Close, "asks before closing a changed memo, and No closes it unsaved",
                 [&] {
                   // Only box 851 is answered with No; another box would get OK. The typed letter
                   // then changes the memo, so closing has something to ask about.
                   m_answer = [](const CBoxRequest& r) { return r.number == 851 ? IDNO : IDOK; };
                   ClickIn(other->Body()->GetEditor());
                   Press(changed, QKeySequence(Qt::Key_A));
                 },
                 [&, shown = QPointer<QWidget>(changed)] {
                   // The letter typed before must not have reached the database: the stored text
                   // is still 資料.
                   return m_boxes.back() == "851" && Gone(shown) && Read(target).text == "資料";
                 }}});
}

// The edit commands on a bitmap memo's picture pane: the picture goes to
// the clipboard, is cut from the memo and taken from the clipboard again.
TEST_F(MemoCommandTable, ThePicturePaneCopiesCutsAndPastesFromTheMenu) {
  // Kept whole, so that the copied picture can be compared with the bytes that were stored.
  const StoredMemo stored = Bitmap();
  const int32_t id = Put(stored);
  CCommandFrame* frame = OpenMemoFrame(id);
  ASSERT_NE(frame, nullptr);
  CMemoView* v = MemoViewOf(frame);
  ASSERT_NE(v->Pane(), nullptr);
  const QPointer<QWidget> alive = frame;
  // 6 x 3 against the stored 8 x 4, so the size alone shows which picture the pane holds after the
  // paste.
  QImage pasted(6, 3, QImage::Format_RGB32);
  pasted.fill(qRgb(0, 0, 255));
  // The click in the first entry puts the user on the pane, and the entries after it rely on that.
  // The pane is fetched anew through v->Pane() each time, not held in a pointer, as the window has
  // its own ways to make and drop it.
  const std::vector<userway::CCommandCase> cases = {
      {MemoCmd_Copy, "copies the picture", [&] { ClickIn(v->Pane()); },
       [&] { return BitmapMemoField(QApplication::clipboard()->image()) == stored.picture; }},
      {MemoCmd_Cut, "cuts the picture and marks the memo changed", {},
       [&] { return !v->Pane()->HasPicture() && v->EditState() == 3; }},
      {MemoCmd_Paste, "takes the clipboard's picture", [&] { QApplication::clipboard()->setImage(pasted); },
       [&] { return v->Pane()->HasPicture() && v->Pane()->Picture().size() == pasted.size(); }},
      {MemoCmd_Save, "stores the pasted picture and closes", {},
       [&] { return Gone(alive) && Read(id).kind == 0x502 && Read(id).picture == BitmapMemoField(pasted); }},
  };
  userway::ExpectCommandsWork(frame, cases);
}

// The send items of the organizer's picture kinds, each on a memo of its kind.
TEST_F(MemoCommandTable, EachPictureKindIsSentFromItsMenuItem) {
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
  // Each memo is paired with the menu item that belongs to its kind, and each gets a window of its
  // own in the loop.
  const struct {
    StoredMemo memo;
    UINT id;
  } cases[] = {{Handwritten(), MemoCmd_SendHandwritten}, {Ink(), MemoCmd_SendInk}, {Bitmap(), MemoCmd_SendBitmap}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memo.title);
    // Drops the boxes of the round before, so the check below speaks only of opening this memo.
    m_boxes.clear();
    CCommandFrame* frame = OpenMemoFrame(Put(c.memo));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(m_boxes.empty()) << m_boxes.front();  // the picture showed
    EXPECT_TRUE(Greyed(frame, MemoCmd_SendText));      // a picture is no text memo
    // Counted anew in each round, as the rounds before have already sent something.
    const int sends = Calls(HostMethod_SendToOrganizer);
    userway::ExpectCommandsWork(frame, {{c.id, "sends the memo", {},
                                         [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }}});
  }
}

// The number of rows runs through the table: four at the start, five when Refresh finds the memo
// added, six with the copy, five after the selected memo is deleted and none after DeleteAll.
// FilterAll comes last of the filters so that the entries below see all rows, and Close ends the
// table.
TEST_F(MemoCommandTable, EveryMemoListCommandWorksFromTheMenu) {
  const int32_t a = PutText("一");
  // The one memo stored with a check mark: the checked filter must list it alone, and its copy
  // must come out without the mark.
  const int32_t b = PutText("二", 1);
  // The two picture memos give the send items for handwriting and ink something to send.
  const int32_t hand = Put(Handwritten());
  const int32_t ink = Put(Ink());
  std::string name = "second";
  int32_t second = 0;
  // A second database for the OtherDatabase entry, where the host must be asked for this id and
  // not for m_db.
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  CCommandFrame* frame = Open(NewMemoListFrame());
  ASSERT_NE(frame, nullptr);
  CMemoListView* list = MemoListViewOf(frame);
  CPIMListCtrl* rows = list->List();
  // Looks the row up at each click, because filters, Refresh and new memos move the rows.
  const auto clickMemo = [&](int32_t id, Qt::KeyboardModifiers modifiers = {}) {
    ClickRow(rows, RowOf(list, id), modifiers);
  };
  // Goes by the memo and not by the position: it clicks the row of `a` wherever that stands.
  const auto topRow = [&] { clickMemo(a); };
  // `want` is taken by value and sorted to match Listed, so the entries may name the ids in any
  // order. The filter's menu item must also carry its check.
  const auto filtered = [&](UINT id, std::vector<int32_t> want) {
    std::sort(want.begin(), want.end());
    return Listed(list) == want && Checked(frame, id);
  };
  // Stays 0 until the Refresh entry stores the memo, so the entries that use it must come after
  // that one.
  int32_t later = 0;
  int sends = 0;
  std::vector<uint32_t> before;
  // Expects one call to the host however many memos the command covers. The inner lambdas outlive
  // this call, so they may use `sends` and the fixture, which last for the whole test, but not the
  // parameters `id` and `what`.
  const auto sendCase = [&](UINT id, const char* what) {
    return userway::CCommandCase{id, what, [&] { sends = Calls(HostMethod_SendToOrganizer); },
                                 [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }};
  };
  const std::vector<userway::CCommandCase> cases = {
      {MemoListCmd_FilterChecked, "lists the checked memos", {}, [&] { return filtered(MemoListCmd_FilterChecked, {b}); }},
      {MemoListCmd_FilterUnchecked, "lists the memos not checked", {},
       [&] { return filtered(MemoListCmd_FilterUnchecked, {a, hand, ink}); }},
      {MemoListCmd_FilterAll, "lists every memo", {}, [&] { return filtered(MemoListCmd_FilterAll, {a, b, hand, ink}); }},
      {MemoListCmd_Refresh, "reads the folder again", [&] { later = PutText("後から"); },
       [&] {
         // `later` has its id by now, as the arrange step ran before this check. Sorted because
         // Listed gives ascending ids.
         std::vector<int32_t> want{a, b, hand, ink, later};
         std::sort(want.begin(), want.end());
         return Listed(list) == want;
       }},
      {MemoListCmd_SelectAll, "selects every row", {}, [&] { return rows->GetSelectedRows().size() == 5; }},
      {MemoListCmd_CheckOn, "checks the selected memo", topRow, [&] { return Read(a).check == 1; }},
      {MemoListCmd_CheckOff, "clears the check mark", topRow, [&] { return Read(a).check == 0; }},
      {MemoListCmd_New, "asks the host for a new memo window", {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_Memo); }},
      {MemoListCmd_Open, "opens the selected memo", topRow,
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Memo, {uint32_t(a)}); }},
      {MemoListCmd_Search, "opens the search for memos", {},
       [&] {
         return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 16;
       }},
      {MemoListCmd_OtherDatabase, "opens the list of the database chosen", [&] { ChooseInNextDatabaseChoice(second); },
       [&] { return LastOpened(HostMethod_OpenListWindow, second, WindowKind_MemoList); }},
      {MemoListCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {MemoListCmd_ExportSelection, "starts the export wizard for the selection",
       [&] {
         // The row is clicked first, so that the selection stands when the export command runs.
         topRow();
         CancelNextWizard();
       },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {MemoListCmd_ExportAll, "starts the export wizard for every memo", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {MemoListCmd_PrintScreen, "prints the window", [&] { PrintTo("list screen"); }, [&] { return PrintedPages() == 1; }},
      {MemoListCmd_PrintDetail, "prints each selected memo on a page",
       [&] {
         // A plain click selects `a` alone and the Ctrl+click adds `b`, hence two pages. The
         // PrintList entry after it clicks nothing and prints the same two rows, as a list on one
         // page.
         clickMemo(a);
         clickMemo(b, Qt::ControlModifier);
         PrintTo("list detail");
       },
       [&] { return PrintedPages() == 2; }},
      {MemoListCmd_PrintList, "prints the selection as a list", [&] { PrintTo("list list"); },
       [&] { return PrintedPages() == 1; }},
      {MemoListCmd_Board, "puts the selected memo on the board", topRow,
       [&] { return BoardLinks() == std::vector<uint32_t>{uint32_t(a)}; }},
      {MemoListCmd_SendSelection, "sends the selection",
       [&] {
         // Select again and then count, which is why sendCase, with no click of its own, does not
         // serve here.
         topRow();
         sends = Calls(HostMethod_SendToOrganizer);
       },
       [&] { return Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      sendCase(MemoListCmd_SendAll, "sends every memo"),
      sendCase(MemoListCmd_SendText, "sends the text memos"),
      sendCase(MemoListCmd_SendHandwritten, "sends the handwritten memos"),
      sendCase(MemoListCmd_SendInk, "sends the ink memos"),
      {MemoListCmd_Duplicate, "copies the selected memo without its mark and opens the copy",
       [&] {
         // `b` is the memo with the check mark, so a copy that kept the mark would be noticed.
         clickMemo(b);
         before = Folder(FUKURO_MEMO);
       },
       [&] {
         // The copy must already have a row, though no entry has refreshed the list since: the
         // list has to take up the new memo itself.
         const int32_t copy = Added(before);
         const memotest::ReadBack r = Read(copy);
         return copy != 0 && r.text == "二" && r.check == 0 &&
                LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Memo, {uint32_t(copy)}) &&
                RowOf(list, copy) >= 0;
       }},
      {MemoListCmd_DeleteSelection, "deletes the selected memo after asking",
       [&] { clickMemo(later); },
       [&] { return !Read(later).found && Read(a).found && m_boxes.back() == "821" && RowOf(list, later) < 0; }},
      {MemoListCmd_DeleteAll, "deletes every memo after asking", {},
       [&] { return Folder(FUKURO_MEMO).empty() && m_boxes.back() == "885" && rows->GetItemCount() == 0; }},
      {MemoListCmd_Close, "closes the window", {},
       [&, shown = QPointer<QWidget>(frame)] { return m_log.closed == 1 && Gone(shown); }},
  };
  // Help has no viewer on this platform: its item stays greyed.
  EXPECT_TRUE(Greyed(frame, MemoListCmd_Help));
  userway::ExpectCommandsWork(frame, cases);
}

// The keys of the memo window, typed into it as a person types them.
TEST_F(MemoCommandTable, EveryKeyOfTheMemoWindowWorks) {
  const int32_t target = PutText("資料");
  const int32_t id = PutLinked("本文", CSelectTips{static_cast<uint32_t>(target)});
  CCommandFrame* frame = OpenMemoFrame(id);
  ASSERT_NE(frame, nullptr);
  CMemoView* v = MemoViewOf(frame);
  const QPointer<QWidget> alive = frame;
  CPimEdit* body = v->Body();
  CPIMList* links = v->Links();
  const auto clickBody = [body] { ClickIn(body->GetEditor()); };
  // The focus may lie in a child such as the edit's inner editor, so a descendant counts as well
  // as the widget itself. With no focus at all the answer is false.
  const auto within = [](QWidget* w) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
  };
  const struct {
    const char* what;
    QKeySequence keys;
    std::function<void()> arrange;
    std::function<bool()> happened;
  } cases[] = {
      {"Ctrl+N asks for a new memo window", QKeySequence(Qt::CTRL | Qt::Key_N), {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_Memo); }},
      {"F5 reads the memo again", QKeySequence(Qt::Key_F5), [&] { WriteElsewhere(id, "外から"); },
       [&] { return Text(body) == "外から"; }},
      {"Tab leaves the title", QKeySequence(Qt::Key_Tab), [&] { ClickIn(v->Title()->GetEditor()); },
       [&] { return !within(v->Title()); }},
      {"Shift+Tab comes back to it", QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {}, [&] { return within(v->Title()); }},
      {"Ctrl+A selects the whole body", QKeySequence(Qt::CTRL | Qt::Key_A), clickBody, [&] { return WholeSelected(body); }},
      {"Ctrl+C copies it", QKeySequence(Qt::CTRL | Qt::Key_C), {},
       [&] { return QApplication::clipboard()->text() == QStringLiteral("外から"); }},
      {"Ctrl+X cuts it", QKeySequence(Qt::CTRL | Qt::Key_X), {}, [&] { return Text(body).empty() && v->EditState() == 3; }},
      {"Ctrl+Z takes the cut back", QKeySequence(Qt::CTRL | Qt::Key_Z), {}, [&] { return Text(body) == "外から"; }},
      {"Ctrl+V pastes", QKeySequence(Qt::CTRL | Qt::Key_V),
       [&] {
         // The clipboard is set before the click, and the click puts the caret behind 外から, so
         // Ctrl+V must append.
         QApplication::clipboard()->setText(QStringLiteral("表"));
         clickBody();
       },
       [&] { return Text(body) == "外から表"; }},
      {"Return on a link opens it", QKeySequence(Qt::Key_Return), [&] { ClickLink(links); },
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Memo, {uint32_t(target)}); }},
      {"Delete on a link removes it", QKeySequence(Qt::Key_Delete), {}, [&] { return links->count() == 0; }},
      {"Ctrl+S stores the memo and closes", QKeySequence(Qt::CTRL | Qt::Key_S), {},
       [&] { return Gone(alive) && Read(id).text == "外から表" && Read(id).links.empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stops the test if an earlier key closed the window: the lambdas hold plain pointers to its
    // controls, which would be dead by then.
    ASSERT_TRUE(alive);
    // An entry with {} has an empty std::function, and calling that would throw.
    if (c.arrange) c.arrange();
    Press(frame, c.keys);
    // Lets work that the key has posted to the event loop run before the check looks at the
    // result.
    QApplication::processEvents();
    EXPECT_TRUE(c.happened());
  }

  // Ctrl+W needs a window of its own, as Ctrl+S closed the first. The typed B changes the memo,
  // the question 851 is answered with No, and the stored text must still be 資料.
  CCommandFrame* changed = OpenMemoFrame(target);
  ASSERT_NE(changed, nullptr);
  const QPointer<QWidget> shown = changed;
  m_answer = [](const CBoxRequest& r) { return r.number == 851 ? IDNO : IDOK; };
  ClickIn(MemoViewOf(changed)->Body()->GetEditor());
  Press(changed, QKeySequence(Qt::Key_B));
  Press(changed, QKeySequence(Qt::CTRL | Qt::Key_W));
  QApplication::processEvents();
  EXPECT_EQ(m_boxes.back(), "851");
  EXPECT_TRUE(Gone(shown)) << "Ctrl+W closes after the question";
  EXPECT_EQ(Read(target).text, "資料");
}

// The keys of the memo list.
TEST_F(MemoCommandTable, EveryKeyOfTheMemoListWorks) {
  // Some checks below compare the sorted list with {a, b, later} as written, so they count on ids
  // rising in the order the memos are stored.
  const int32_t a = PutText("一");
  const int32_t b = PutText("二");
  CCommandFrame* frame = Open(NewMemoListFrame());
  ASSERT_NE(frame, nullptr);
  CMemoListView* list = MemoListViewOf(frame);
  CPIMListCtrl* rows = list->List();
  const QPointer<QWidget> alive = frame;
  // Stored only when the F5 entry is arranged. Ctrl+A then counts three rows, and the Delete entry
  // removes this memo again, leaving {a, b}.
  int32_t later = 0;
  // Tab starts from a click in the rows, and Shift+Tab from the filter box that Tab reached, so
  // these two stay together in this order.
  const struct {
    const char* what;
    QKeySequence keys;
    std::function<void()> arrange;
    std::function<bool()> happened;
  } cases[] = {
      {"Return opens the selected memo", QKeySequence(Qt::Key_Return), [&] { ClickRow(rows, RowOf(list, b)); },
       [&] { return LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Memo, {uint32_t(b)}); }},
      {"Ctrl+N asks for a new memo window", QKeySequence(Qt::CTRL | Qt::Key_N), {},
       [&] { return LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_Memo); }},
      {"F5 reads the folder again", QKeySequence(Qt::Key_F5), [&] { later = PutText("後から"); },
       [&] { return Listed(list) == std::vector<int32_t>{a, b, later}; }},
      {"Ctrl+A selects every row", QKeySequence(Qt::CTRL | Qt::Key_A), {},
       [&] { return rows->GetSelectedRows().size() == 3; }},
      {"Tab goes to the filter", QKeySequence(Qt::Key_Tab), [&] { ClickRow(rows, 0); },
       [&] { return QApplication::focusWidget() == list->FilterBox(); }},
      {"Shift+Tab back to the list", QKeySequence(Qt::SHIFT | Qt::Key_Backtab), {},
       [&] { return QApplication::focusWidget() && rows->isAncestorOf(QApplication::focusWidget()); }},
      {"Delete deletes the selected memo after asking", QKeySequence(Qt::Key_Delete),
       [&] { ClickRow(rows, RowOf(list, later)); },
       [&] { return !Read(later).found && m_boxes.back() == "821" && Listed(list) == std::vector<int32_t>{a, b}; }},
      {"Ctrl+W closes the list", QKeySequence(Qt::CTRL | Qt::Key_W), {},
       [&] { return Gone(alive) && m_log.closed == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ctrl+W must stay the last entry: one placed after it would stop here, as the window is gone.
    ASSERT_TRUE(alive);
    if (c.arrange) c.arrange();
    Press(frame, c.keys);
    QApplication::processEvents();
    EXPECT_TRUE(c.happened());
  }
}

}  // namespace
}  // namespace memocommands
