// Every menu command of the address list and the address card chosen once
// from the window's menu bar, as a person does, with what it must do to the
// window and to the database; and each window's own keys pressed once.
#include "AddressCardCommands.h"
#include "AddressCardFixture.h"
#include "AddressListCommands.h"
#include "AddressListFixture.h"
#include "CategoryClassDialog.h"
#include "CategoryEditDialog.h"
#include "CompanySelectDialog.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "FaceWnd.h"
#include "FreeItemNameDialog.h"
#include "OfficePage.h"
#include "PIMList.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "TarsenDialog.h"
#include "TestEnv.h"
#include "UserHands.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WhenShown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QWizard>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

using addresstest::ClickOn;

// What the command tables of both windows share: the host's calls counted,
// the window asked for last, PDF answers to the print dialogs, a wizard or
// a database choice answered, a menu item's check mark as a person sees it.
struct CAddressTableSteps {
  // Borrowed from the fixture and null until its SetUp runs. Calls and LastOpened follow it
  // without a check, so neither may be used earlier.
  korvtest::CHostLog* log = nullptr;
  // Holds the print answer for as long as it lives. Both fixtures drop it in TearDown, before
  // their base class tears down.
  std::unique_ptr<printtest::CPdfChoice> pdf;
  std::string pdfPath;
  // Title of the wizard cancelled last; empty means none has come since CancelNextWizard was
  // called.
  QString wizardTitle;
  // True once oldSelect holds a function that has to be put back.
  bool selecting = false;
  DBSelectFunction oldSelect;

  // Puts the earlier chooser back only if one was replaced. Otherwise oldSelect is merely empty,
  // and installing it would wipe out a chooser this object never touched.
  ~CAddressTableSteps() {
    if (selecting) SetDBSelectFunction(oldSelect);
  }
  // Counts over the whole log, which keeps growing during a test. The send cases therefore note
  // the count first and look for one more, instead of expecting a fixed number.
  int Calls(int32_t method) const {
    return static_cast<int>(std::count(log->methods.begin(), log->methods.end(), method));
  }
  // Looks at the newest request alone, so it must be asked before another command opens something.
  // An empty ids means the ids don't matter; when given, they must match in number and order.
  bool LastOpened(int32_t method, int32_t db, int32_t kind, std::vector<uint32_t> ids = {}) const {
    if (log->opened.empty()) return false;
    const korvtest::CHostWindowRequest& r = log->opened.back();
    return r.method == method && r.db == db && r.kind == kind && (ids.empty() || r.ids == ids);
  }
  void PrintTo(const char* name) {
    // Kept as a member because PrintedPages opens the same file after the command has run.
    pdfPath = korvtest::TestDir() + "/" + name + ".pdf";
    pdf.reset();  // the answer before lets go of the print services first
    pdf = std::make_unique<printtest::CPdfChoice>(pdfPath);
  }
  // Counts the pages of the file named by the latest PrintTo, so each print case has to be checked
  // before the next one sets a new path.
  int PrintedPages() const { return printtest::PdfPages(QString::fromStdString(pdfPath)); }
  void CancelNextWizard() {
    // Cleared so that an old title can't pass for a new one. The two export cases expect the same
    // beginning, and the second would pass without any wizard if the first title were still here.
    wizardTitle.clear();
    // Has to be set up before the command is chosen: a modal wizard holds the command up until
    // somebody answers it.
    korvtest::WhenModal<QWizard>([this](QWizard* w) {
      wizardTitle = w->windowTitle();
      w->reject();
    });
  }
  void ChooseInNextDatabaseChoice(int32_t db) {
    // Setting an empty function is the way to get hold of the current one, which the call returns.
    // This is done once only; on a second call the function returned would be this test's own, and
    // the real one would be lost.
    if (!selecting) oldSelect = SetDBSelectFunction({});
    selecting = true;
    SetDBSelectFunction([db](CDBSelectModel& model) {
      model.Load();
      // Choose wants a row number, not a database number, so the row is looked up by id. A
      // database that isn't listed gives false, as if nothing had been chosen.
      for (size_t row = 0; row < model.Rows().size(); ++row)
        if (model.Rows()[row].id == static_cast<uint32_t>(db)) return model.Choose(static_cast<int>(row));
      return false;
    });
  }
  // True only for an item that was found, is enabled and carries the mark. A checked but greyed
  // item gives false.
  static bool Checked(QMainWindow* frame, UINT id) {
    bool enabled = false, on = false;
    return userway::MenuItemState(frame, id, &enabled, &on) && enabled && on;
  }
  // Not the opposite of an enabled check: an item that can't be found gives false here too. So a
  // missing Help item fails the test instead of passing as greyed.
  static bool Greyed(QMainWindow* frame, UINT id) {
    bool enabled = true, on = false;
    return userway::MenuItemState(frame, id, &enabled, &on) && !enabled;
  }
  // Reports the key and the reason as a non-fatal failure, then returns false so that the caller's
  // ASSERT_TRUE can stop the test. A fatal assertion can't be used here, because it needs a
  // function returning void.
  static bool Key(QWidget* window, const QKeySequence& keys) {
    QString why;
    const bool done = userway::PressKeys(window, keys, &why);
    if (!done) ADD_FAILURE() << keys.toString().toStdString() << ": " << why.toStdString();
    return done;
  }
};

// Collects the links of every board record in the database, read through an object of its own so
// that the answer comes from what is stored. The result is sorted, so board order doesn't matter,
// but repeats stay: a record put on the board twice gives two entries and fails the comparison
// with one.
std::vector<uint32_t> BoardLinksOf(int32_t db) {
  CULDAObj other;
  EXPECT_TRUE(other.Init(nullptr));
  CSelectTips boards;
  other.GetTipList(db, FUKURO_BOARD, boards);
  std::vector<uint32_t> links;
  for (uint32_t board : boards) {
    // A fresh list for each board record, so one that can't be read adds nothing instead of
    // repeating the links of the one before.
    CSelectTips some;
    if (other.GetTip(db, FUKURO_BOARD, static_cast<int32_t>(board)) == KIT_OK) other.GetLinkData(some);
    links.insert(links.end(), some.begin(), some.end());
  }
  std::sort(links.begin(), links.end());
  return links;
}

// ---- the address list

class AddressListCommandTable : public addresstest::AddressListWindow {
 protected:
  void SetUp() override {
    AddressListWindow::SetUp();
    // The log belongs to the base fixture and m_steps to this class, so the log outlives the
    // pointer.
    m_steps.log = &m_log;
  }
  void TearDown() override {
    // Must come before the base TearDown. Left to the destructor of m_steps, the print answer
    // would go only after the base had finished.
    m_steps.pdf.reset();
    AddressListWindow::TearDown();
  }
  // Reads the record, changes one field and writes it back under a single lock, so the other
  // fields keep their values. A failed assertion leaves this helper only; the test itself goes on.
  void SetAddress(int32_t id, const char* address) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_obj.SetPersonalAddress(Sj(address));
    // PutTip takes the id by pointer, so it gets a copy and the parameter stays as it was.
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  // Gives an empty string when the record can't be read, which then fails the comparison with the
  // expected code.
  std::string PersonalZip(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::string zip;
    if (other.GetTip(m_db, FUKURO_ADDRESS, id) == KIT_OK) other.GetPersonalZip(zip);
    return zip;
  }

  CAddressTableSteps m_steps;
};

// One window goes through the whole table, so the cases depend on each other: selections, marks,
// view style and deleted records carry over from one to the next. Moving or removing a case can
// break later ones.
TEST_F(AddressListCommandTable, EveryListCommandWorksFromTheMenu) {
  // 山田商事 has one member and 青木工業 has two, so the company cases can tell the two lists apart: 阿部
  // alone, or 伊藤 and 上田.
  const std::vector<int32_t> ids = Put({{"阿部", "あべ", "山田商事", "やまだしょうじ", 0, 0, 1},
                                        {"伊藤", "いとう", "青木工業", "あおきこうぎょう"},
                                        {"上田", "うえだ", "青木工業", "あおきこうぎょう"}});
  const int32_t abe = ids[0], ito = ids[1], ueda = ids[2];
  // The postal code case needs this address: it should turn into 100-0005, and as no other record
  // is given an address here, the closing message should count 1.
  SetAddress(ito, "東京都千代田区丸の内１－１");
  // A second database, so that the choice in the other-database case can be told from the one
  // already open.
  std::string name = "second";
  int32_t second = 0;
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  QMainWindow* frame = FrameOf(v);
  // Fixes the starting order. The detail print relies on 阿部 and 伊藤 being neighbours when it
  // extends the selection with Shift.
  ASSERT_EQ(Names(v), (std::vector<std::string>{"阿部", "伊藤", "上田"}));
  CAddressTableSteps& s = m_steps;
  // Makes a step to be run later. The id is captured by value because the parameter is gone by
  // then; the row is looked up at run time because rows move when records are added or the list
  // changes.
  const auto clickId = [&](int32_t id) { return [&, id] { ClickRow(v, RowOf(v, id)); }; };
  // Sorted, so the order in which the list reports its selection doesn't matter. The expected ids
  // have to be in rising order for the same reason.
  const auto selectedIds = [&] {
    CSelectTips sel;
    v->List()->GetSelectItems(&sel);
    std::vector<int32_t> out(sel.begin(), sel.end());
    std::sort(out.begin(), out.end());
    return out;
  };
  // These variables carry a value from a case's preparation to its check. The lambdas hold them by
  // reference, so they must be declared outside the table and live until it has run.
  int sends = 0;
  int32_t added = 0;
  // Taken before the first view style command and used again by the second, which has no
  // preparation: the first must move away from it and the second must return to it.
  int style = -1;
  size_t books = 0;
  QString dialogTitle;
  // Each entry holds the command, words saying what it should do, a step to run before it and a
  // check to run after it. An empty step means the case works on what the earlier ones left
  // behind.
  const std::vector<userway::CCommandCase> cases = {
      {AddrListCmd_New, "asks the host for a new card", {},
       [&] { return s.LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_AddressCard); }},
      {AddrListCmd_Open, "opens the record picked", clickId(ito),
       [&] { return s.LastOpened(HostMethod_OpenWindow, m_db, WindowKind_AddressCard, {uint32_t(ito)}); }},
      {AddrListCmd_Search, "opens the search for addresses", {},
       [&] { return s.LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 8; }},
      {AddrListCmd_OtherDatabase, "opens the list of the database chosen", [&] { s.ChooseInNextDatabaseChoice(second); },
       [&] { return s.LastOpened(HostMethod_OpenListWindow, second, WindowKind_AddressList); }},
      {AddrListCmd_Import, "starts the import wizard", [&] { s.CancelNextWizard(); },
       [&] { return s.wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {AddrListCmd_ExportSelection, "starts the export wizard for the selection",
       [&] {
         // The first call makes the step and the second pair of brackets runs it at once.
         clickId(abe)();
         s.CancelNextWizard();
       },
       [&] { return s.wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {AddrListCmd_ExportAll, "starts the export wizard for every record", [&] { s.CancelNextWizard(); },
       [&] { return s.wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {AddrListCmd_SelectAll, "selects every row", {},
       [&] { return selectedIds() == std::vector<int32_t>{abe, ito, ueda}; }},
      {AddrListCmd_PrintScreen, "prints the window", [&] { s.PrintTo("list screen"); },
       [&] { return s.PrintedPages() == 1; }},
      {AddrListCmd_PrintDetail, "prints the two records picked, five to a page",
       [&] {
         // A plain click followed by a Shift click selects exactly these two rows. The next two
         // print cases click nothing and print this same selection.
         ClickRow(v, RowOf(v, abe));
         ClickRow(v, RowOf(v, ito), Qt::ShiftModifier);
         s.PrintTo("detail");
       },
       [&] { return s.PrintedPages() == 1; }},
      {AddrListCmd_PrintList, "prints the selection as a list", [&] { s.PrintTo("list"); },
       [&] { return s.PrintedPages() == 1; }},
      {AddrListCmd_PrintCards, "prints the selection as a list with faces", [&] { s.PrintTo("faces"); },
       [&] { return s.PrintedPages() == 1; }},
      {AddrListCmd_Board, "puts the selection on the board", clickId(ueda),
       [&] { return BoardLinksOf(m_db) == std::vector<uint32_t>{uint32_t(ueda)}; }},
      {AddrListCmd_CheckOn, "marks the record picked", clickId(ito), [&] { return Read(ito).check == 1; }},
      {AddrListCmd_CheckOff, "clears the mark of the record picked", clickId(abe),
       [&] { return Read(abe).check == 0 && Read(ito).check == 1; }},
      {AddrListCmd_ResetChecks, "clears every mark after asking", {},
       [&] { return m_boxes.back() == "806" && Read(ito).check == 0; }},
      {AddrListCmd_SendSelection, "sends the selection",
       [&] {
         clickId(abe)();
         // Counted just before the command, so the check asks for exactly one further call.
         sends = s.Calls(HostMethod_SendToOrganizer);
       },
       [&] { return s.Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {AddrListCmd_SendAll, "sends every record", [&] { sends = s.Calls(HostMethod_SendToOrganizer); },
       [&] { return s.Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {AddrListCmd_CardFileMode, "makes the card file the link's address target", {},
       [&] { return GetPartsApp()->GetAddressMode() == 1 && s.Checked(frame, AddrListCmd_CardFileMode); }},
      {AddrListCmd_PhoneBookMode, "makes the phone book the link's address target", {},
       [&] { return GetPartsApp()->GetAddressMode() == 0 && s.Checked(frame, AddrListCmd_PhoneBookMode); }},
      {AddrListCmd_ChooseCategory, "opens the category box's list",
       {},
       [&] {
         // The state is noted before the popup is closed. An open popup takes the mouse for
         // itself, and the next cases would not reach the window.
         const bool open = v->CategoryBox()->view()->isVisible();
         v->CategoryBox()->hidePopup();
         return open;
       }},
      {AddrListCmd_EditCategories, "opens the category editor",
       [&] {
         // The free item names case uses the same variable, so a title left over from the other
         // dialog would pass for its own.
         dialogTitle.clear();
         korvtest::WhenModalShown<CCategoryEditDialog>([&](CCategoryEditDialog* d) {
           dialogTitle = d->windowTitle();
           // reject is public and virtual in QDialog, so calling it through the base still runs
           // the dialog's own version if it has one.
           static_cast<QDialog*>(d)->reject();  // as Escape does
         });
       },
       [&] { return !dialogTitle.isEmpty() && QApplication::activeModalWidget() == nullptr; }},
      {AddrListCmd_FreeItemNames, "opens the free items' names",
       [&] {
         dialogTitle.clear();
         korvtest::WhenModalShown<CFreeItemNameDialog>([&](CFreeItemNameDialog* d) {
           dialogTitle = d->windowTitle();
           static_cast<QDialog*>(d)->reject();  // as Escape does
         });
       },
       [&] { return !dialogTitle.isEmpty() && QApplication::activeModalWidget() == nullptr; }},
      {AddrListCmd_ZipBatch, "fills the postal codes from the addresses after asking", {},
       [&] {
         // The message is compared whole, so its count of 1 is tested along with the code itself.
         // The window must also be usable again once the batch is over.
         return PersonalZip(ito) == "100-0005" && m_boxes.back() == "変換された件数は、1　件です。" &&
                frame->isEnabled();
       }},
      {AddrListCmd_Refresh, "reads the folder again",
       [&] { added = Put({{"青山", "あおやま"}})[0]; },
       [&] { return RowOf(v, added) >= 0 && v->List()->GetItemCount() == 4; }},
      {AddrListCmd_ViewStyle, "shows the faces", [&] { style = v->List()->GetViewStyle(); },
       [&] { return v->List()->GetViewStyle() != style; }},
      {AddrListCmd_ViewStyle, "and the list again", {}, [&] { return v->List()->GetViewStyle() == style; }},
      {AddrListCmd_CompanyList, "lists the members of a company", {},
       [&] {
         // Reading is brought to an end before the names are compared, so that a half-filled list
         // isn't taken for the result.
         v->FinishReading();
         return !v->IsPersonalMode() && v->CompanyEdit()->text() == QStringLiteral("山田商事") &&
                Names(v) == std::vector<std::string>{"阿部"} && s.Checked(frame, AddrListCmd_CompanyList);
       }},
      {AddrListCmd_SelectCompany, "lists the company picked in its dialog",
       [&] {
         korvtest::WhenModalShown<CCompanySelectDialog>([&](CCompanySelectDialog* dialog) {
           // Null if the list's view isn't a table. The loop is then skipped and the dialog is
           // turned down below.
           auto* report = qobject_cast<QTableView*>(dialog->List()->GetView());
           QAbstractItemModel* model = report ? report->model() : nullptr;
           // The company column is found by its heading, not by a fixed position, so a change in
           // column order doesn't make the click land on another field.
           for (int c = 0; model && c < model->columnCount(); ++c) {
             if (model->headerData(c, Qt::Horizontal).toString() != QStringLiteral("会社名")) continue;
             // Row あ shows 青木工業 alone.
             ClickOn(report->viewport(), report->visualRect(model->index(0, c)).center());
             ClickOn(dialog->OkButton());
           }
           // Reached with the dialog still open when the column wasn't found or OK didn't close
           // it. Without this the modal dialog would stay up and the test would hang instead of
           // failing in its check.
           if (dialog->isVisible()) dialog->reject();
         });
       },
       [&] {
         // The switch to the other company starts a new reading, so it too is finished before the
         // two names are compared.
         v->FinishReading();
         return v->CompanyEdit()->text() == QStringLiteral("青木工業") &&
                Names(v) == std::vector<std::string>{"伊藤", "上田"};
       }},
      {AddrListCmd_PersonalList, "lists the people again", {},
       [&] { return v->IsPersonalMode() && Names(v).size() == 4 && s.Checked(frame, AddrListCmd_PersonalList); }},
      {AddrListCmd_Duplicate, "copies the record picked and opens the copy",
       [&] {
         clickId(ueda)();
         // The number of stored records before the copy; the check wants exactly one more.
         books = Folder(FUKURO_ADDRESS).size();
       },
       [&] {
         // The test for an empty log comes before back(), which must not be called on an empty
         // vector.
         if (Folder(FUKURO_ADDRESS).size() != books + 1 || m_log.opened.empty()) return false;
         const std::vector<uint32_t>& made = m_log.opened.back().ids;
         // The window opened must be for one record, with an id other than the original's but the
         // same name. That shows the copy was opened and not the source.
         return made.size() == 1 && made[0] != uint32_t(ueda) && Read(static_cast<int32_t>(made[0])).name == "上田";
       }},
      {AddrListCmd_DeleteSelection, "deletes the record picked after asking", clickId(abe),
       [&] { return m_boxes.back() == "803" && !Read(abe).found && Read(ito).found && RowOf(v, abe) < 0; }},
      {AddrListCmd_DeleteAll, "deletes every record after asking", {},
       [&] { return m_boxes.back() == "885" && Folder(FUKURO_ADDRESS).empty() && v->List()->GetItemCount() == 0; }},
      {AddrListCmd_Close, "closes the window", {},
       [&, shown = QPointer<QWidget>(frame)] { return m_log.closed == 1 && (shown.isNull() || !shown->isVisible()); }},
  };
  // Help has no viewer on this platform: its item stays greyed.
  EXPECT_TRUE(s.Greyed(frame, AddrListCmd_Help));
  // Run after the Help check, because the last case closes the window and the frame may be gone
  // afterwards.
  userway::ExpectCommandsWork(frame, cases);
}

TEST_F(AddressListCommandTable, EveryKeyOfTheListWorks) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  // Ctrl+W at the end may destroy the frame. A QPointer then turns null, where a plain pointer
  // would dangle.
  QPointer<QWidget> frame = FrameOf(v);
  CAddressTableSteps& s = m_steps;
  const auto selected = [&] { return v->List()->GetSelectedRows().size(); };

  // The second row is picked, not the first, so the id in the request shows that Return follows
  // the selection.
  ClickRow(v, RowOf(v, ids[1]));
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_Return)));  // opens the record picked
  EXPECT_TRUE(s.LastOpened(HostMethod_OpenWindow, m_db, WindowKind_AddressCard, {uint32_t(ids[1])}));
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_A)));
  EXPECT_EQ(selected(), 2u);
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_N)));
  EXPECT_TRUE(s.LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_AddressCard));
  // Stored directly in the database while the window is open; F5 has to bring it into the list.
  const int32_t added = Put({{"上田", "うえだ"}})[0];
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_F5)));
  EXPECT_GE(RowOf(v, added), 0);
  // F1 must leave no trace, so the number of requests is compared before and after it.
  const size_t asked = m_log.opened.size();
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_F1)));  // help has no viewer: nothing happens
  EXPECT_EQ(m_log.opened.size(), asked);
  // Nothing may have asked a question so far. That makes the full comparison after Del mean one
  // question and no more.
  EXPECT_TRUE(m_boxes.empty());
  // Picks a single record again after the earlier Ctrl+A. Del must take this one and leave the
  // other stored.
  ClickRow(v, RowOf(v, ids[0]));
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_Delete)));
  EXPECT_EQ(m_boxes, std::vector<std::string>{"803"});
  EXPECT_FALSE(Read(ids[0]).found);
  EXPECT_TRUE(Read(ids[1]).found);
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_W)));
  // The window may go a little after the key press returns, hence the wait. Hidden and destroyed
  // both count as closed.
  EXPECT_TRUE(korvtest::WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_EQ(m_log.closed, 1);
}

// ---- the address card

class AddressCardCommandTable : public addresstest::AddressCardWindow {
 protected:
  void SetUp() override {
    AddressCardWindow::SetUp();
    m_steps.log = &m_log;
  }
  void TearDown() override {
    // As in the list fixture, the print answer has to go before the base class tears down.
    m_steps.pdf.reset();
    AddressCardWindow::TearDown();
  }
  // Passes a card that didn't open on as null, so that the caller's assertion can stop the test.
  QMainWindow* OpenCardFrame(int32_t id) {
    CAddressView* v = OpenCard(id);
    return v ? FrameOf(v) : nullptr;
  }
  // Changes the stored name through a separate object while the card window stays open, so the
  // window still shows the old name until it reads again. The reading written is the same whatever
  // name is given.
  void ChangeElsewhere(int32_t id, const char* name) {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    other.SetName(Utf8ToCp932(name));  // the name is stored with its reading
    other.SetNameYomi(Utf8ToCp932("やまだ"));
    int32_t same = id;
    ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  void PutFace(int32_t id) {
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails if Qt has no JPEG writer. Stopping here keeps an empty picture from being
    // stored as the face.
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetPortrait(jpeg.constData(), static_cast<size_t>(jpeg.size())));
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  // The face the test put on the card: red all over.
  static bool IsRed(const QImage& face) {
    // A missing picture also counts as not red, so the save case checks separately that a portrait
    // was stored.
    if (face.isNull()) return false;
    // JPEG doesn't keep colours exactly, so the middle pixel is held against limits: a red of 254,
    // 0, 0 passes, a grey of 128 in each channel doesn't.
    const QRgb p = face.pixel(face.width() / 2, face.height() / 2);
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
  }
  // Null when the field's editor isn't a plain line edit.
  static QLineEdit* LineOf(CPimEdit* edit) { return qobject_cast<QLineEdit*>(edit->GetEditor()); }
  // Clicks three pixels inside the right edge, at half height: in a field 200 wide and 20 high, at
  // 197, 10. When the text is shorter than the field this puts the caret behind its last
  // character.
  static void ClickEnd(CPimEdit* edit) {
    QWidget* w = edit->GetEditor();
    ClickOn(w, QPoint(w->width() - 3, w->height() / 2));
  }

  CAddressTableSteps m_steps;
};

// The cases edit one open card step by step, and the save case near the end checks the sum of it:
// the new name, the mark, no secrecy, no links and another face. The commands that would end the
// card early follow on cards of their own.
TEST_F(AddressCardCommandTable, EveryCardCommandWorksFromTheMenu) {
  const int32_t target = Put("資料", 0, {}, "しりょう");
  // The card links to the first record, which gives the open-link and remove-link cases something
  // to work on.
  const int32_t id = Put("山田", 0, CSelectTips{static_cast<uint32_t>(target)});
  // Stored before the card opens, so the window loads it and the delete-face case has a red
  // picture to replace.
  PutFace(id);
  QMainWindow* frame = OpenCardFrame(id);
  ASSERT_NE(frame, nullptr);
  CAddressView* v = AddressViewOf(static_cast<CCommandFrame*>(frame));
  // Lets the checks ask whether the window still exists. Copying and refreshing must leave it
  // open; saving must close it.
  QPointer<QWidget> alive = frame;
  CAddressTableSteps& s = m_steps;
  CPIMList* links = v->Links();
  // clickLink takes item 0 without a check, so the link has to be there.
  ASSERT_EQ(links->count(), 1);
  COfficePage* office = v->OfficePage();
  const auto clickLink = [&] { ClickOn(links->viewport(), links->visualItemRect(links->item(0)).center()); };
  const auto name = [&] { return LineOf(v->NameField())->text(); };
  // The keys go wherever the focus is, so the field is clicked first. It must be visible for that,
  // which is why the office page case comes before the postal code case.
  const auto typeZip = [&] {
    ClickEnd(office->Field(1079));
    addresstest::TypeKeys(frame, QStringLiteral("1040061"));
  };
  int sends = 0;
  size_t books = 0;
  QString shown;
  // Notes what the dialog was opened with as code, bar, address, for instance 1040061 before the
  // bar. One check can then look at the beginning and the other at the end of the same string.
  // With take the candidate is accepted; without it the dialog is only looked at and turned down.
  const auto answerTarsen = [&](bool take) {
    shown.clear();
    // take is copied because this lambda runs after answerTarsen has returned and its parameter is
    // gone. What it holds by reference belongs to the test body.
    korvtest::WhenModalShown<CTarsenDialog>([&, take](CTarsenDialog* dialog) {
      shown = dialog->CodeEdit()->text() + QLatin1Char('|') + dialog->AddressEdit()->text();
      QTreeWidget* found = dialog->CandidateList();
      // Accepts only a sole candidate. With none or several nothing is chosen, the dialog is
      // rejected below and the address check fails.
      if (take && found->topLevelItemCount() == 1) {
        ClickOn(found->viewport(), found->visualItemRect(found->topLevelItem(0)).center());
        ClickOn(dialog->OkButton());
      }
      if (dialog->isVisible()) dialog->reject();
    });
  };
  // The pointer only tells the lambda which dialog type to wait for. Its value is never used, so
  // callers pass a null cast to that type.
  const auto dialogCame = [&](auto* typeTag) {
    using Dialog = std::remove_pointer_t<decltype(typeTag)>;
    shown.clear();
    korvtest::WhenModalShown<Dialog>([&](Dialog* d) {
      shown = d->windowTitle();
      static_cast<QDialog*>(d)->reject();  // as Escape does
    });
  };
  // Order matters here. The refresh comes before the edits and sets the name to 山田一郎; select all,
  // copy, cut and undo then work on that name, and the paste makes it 山田一郎様. The mark goes on, off
  // and on again so that it ends set, and the address filled in from the code feeds the search the
  // other way.
  const std::vector<userway::CCommandCase> cases = {
      {CardCmd_New, "asks the host for a new card", {},
       [&] { return s.LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_AddressCard); }},
      {CardCmd_ShowList, "asks the host for the list", {},
       [&] {
         return s.LastOpened(HostMethod_OpenListWindow, m_db, WindowKind_AddressList) &&
                m_log.opened.back().folder == FUKURO_ADDRESSBOOK;
       }},
      {CardCmd_Search, "opens the search for addresses", {},
       [&] { return s.LastOpened(HostMethod_OpenWindow, m_db, WindowKind_Search) && m_log.props[HostProp_SearchKinds] == 8; }},
      {CardCmd_Import, "starts the import wizard", [&] { s.CancelNextWizard(); },
       [&] { return s.wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {CardCmd_Export, "starts the export wizard for the card", [&] { s.CancelNextWizard(); },
       [&] { return s.wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {CardCmd_PrintScreen, "prints the window", [&] { s.PrintTo("card screen"); }, [&] { return s.PrintedPages() == 1; }},
      {CardCmd_PrintCard, "prints the card", [&] { s.PrintTo("card"); }, [&] { return s.PrintedPages() == 1; }},
      {CardCmd_Send, "sends the card", [&] { sends = s.Calls(HostMethod_SendToOrganizer); },
       [&] { return s.Calls(HostMethod_SendToOrganizer) == sends + 1; }},
      {CardCmd_Duplicate, "copies the card and opens the copy", [&] { books = Folder(FUKURO_ADDRESS).size(); },
       [&] {
         // The card itself must still be open after copying, because the later cases go on using
         // it.
         if (!alive || Folder(FUKURO_ADDRESS).size() != books + 1 || m_log.opened.empty()) return false;
         const std::vector<uint32_t>& made = m_log.opened.back().ids;
         return made.size() == 1 && made[0] != uint32_t(id) && Read(static_cast<int32_t>(made[0])).name == "山田";
       }},
      {CardCmd_NameCards, "makes the card file the link's address target", {},
       [&] { return GetPartsApp()->GetAddressMode() == 1 && s.Checked(frame, CardCmd_NameCards); }},
      {CardCmd_PhoneBook, "makes the phone book the link's address target", {},
       [&] { return GetPartsApp()->GetAddressMode() == 0 && s.Checked(frame, CardCmd_PhoneBook); }},
      {CardCmd_LinksMedium, "shows the links as medium thumbnails", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleMedium && s.Checked(frame, CardCmd_LinksMedium); }},
      {CardCmd_LinksSmall, "shows the links as small thumbnails", {},
       [&] { return links->GetViewStyle() == CPIMList::kStyleSmall && s.Checked(frame, CardCmd_LinksSmall); }},
      {CardCmd_LinksList, "shows the links as a list", {}, [&] { return s.Checked(frame, CardCmd_LinksList); }},
      {CardCmd_OpenLinks, "opens the linked record", clickLink,
       [&] { return s.LastOpened(HostMethod_OpenWindow, m_db, WindowKind_AddressCard, {uint32_t(target)}); }},
      {CardCmd_Refresh, "reads the card again", [&] { ChangeElsewhere(id, "山田一郎"); },
       [&] { return alive && name() == QStringLiteral("山田一郎") && v->State() == (CAddressCardState{0, 1}); }},
      {CardCmd_PersonalPage, "shows the personal page", {}, [&] { return v->CurrentPage() == 1; }},
      {CardCmd_OtherPage, "shows the other page", {}, [&] { return v->CurrentPage() == 2; }},
      {CardCmd_OfficePage, "shows the office page", {}, [&] { return v->CurrentPage() == 0; }},
      {CardCmd_ZipToAddress, "fills the address from the postal code",
       [&] {
         // The code is typed before the dialog's answer is prepared; the command then finds both
         // in place.
         typeZip();
         answerTarsen(true);
       },
       [&] {
         // The dialog gets the digits as typed, while the field afterwards shows them as 104-0061.
         // The address must arrive in its own field.
         return shown.startsWith(QStringLiteral("1040061|")) &&
                Cp932ToUtf8(office->Field(1079)->GetWindowText()) == "104-0061" &&
                Cp932ToUtf8(office->Field(1081)->GetWindowText()) == "東京都中央区銀座";
       }},
      {CardCmd_AddressToZip, "looks the postal code up from the address", [&] { answerTarsen(false); },
       [&] { return shown.endsWith(QStringLiteral("|東京都中央区銀座")); }},
      {CardCmd_SelectAll, "selects the whole name", [&] { ClickEnd(v->NameField()); },
       [&] { return LineOf(v->NameField())->selectedText() == QStringLiteral("山田一郎"); }},
      {CardCmd_Copy, "copies the selection", {},
       [&] { return QApplication::clipboard()->text() == QStringLiteral("山田一郎"); }},
      {CardCmd_Cut, "cuts the selection", {}, [&] { return name().isEmpty(); }},
      {CardCmd_Undo, "takes the cut back", {}, [&] { return name() == QStringLiteral("山田一郎"); }},
      {CardCmd_Paste, "pastes at the caret",
       [&] {
         QApplication::clipboard()->setText(QStringLiteral("様"));
         // Sets the caret at the end and drops a selection the undo may have left. Pasting over a
         // selected name would leave 様 alone.
         ClickEnd(v->NameField());
       },
       [&] { return name() == QStringLiteral("山田一郎様"); }},
      {CardCmd_CheckOn, "marks the card", {}, [&] { return v->CheckBox()->isChecked(); }},
      {CardCmd_CheckOff, "clears the mark", {}, [&] { return !v->CheckBox()->isChecked(); }},
      {CardCmd_CheckOn, "marks the card again", {}, [&] { return v->CheckBox()->isChecked(); }},
      {CardCmd_SecretOn, "makes the card secret", {}, [&] { return v->Card().secret != 0; }},
      {CardCmd_SecretOff, "makes the card open", {}, [&] { return v->Card().secret == 0; }},
      {CardCmd_DeleteFace, "shows the default face in place of the picture", {},
       [&] { return v->Face()->FaceChanged() && !IsRed(v->Face()->Shown()); }},
      {CardCmd_Classify, "classifies the card",
       [&] {
         korvtest::WhenModalShown<CCategoryClassDialog>([&](CCategoryClassDialog* dialog) {
           QListWidget* list = dialog->List();
           // The category is found by its text, so the test doesn't depend on its place in the
           // list.
           for (int i = 0; i < list->count(); ++i)
             if (list->item(i)->text() == QStringLiteral("友人"))
               ClickOn(list->viewport(), list->visualItemRect(list->item(i)).center());
           ClickOn(dialog->OkButton());
           if (dialog->isVisible()) dialog->reject();
         });
       },
       [&] { return v->CategoryBox(0)->text() == QStringLiteral("友人"); }},
      {CardCmd_EditCategories, "opens the category editor", [&] { dialogCame(static_cast<CCategoryEditDialog*>(nullptr)); },
       [&] { return !shown.isEmpty() && QApplication::activeModalWidget() == nullptr; }},
      {CardCmd_FreeNames, "opens the free items' names", [&] { dialogCame(static_cast<CFreeItemNameDialog*>(nullptr)); },
       [&] { return !shown.isEmpty() && QApplication::activeModalWidget() == nullptr; }},
      {CardCmd_DeleteLinks, "removes the link picked", clickLink, [&] { return links->count() == 0; }},
      {CardCmd_Save, "stores the card and closes it", {},
       [&] {
         // Read after the command, so these are the stored values. Up to here the name, mark, link
         // and face were checked in the window only.
         const CardReadBack r = Read(id);
         return (!alive || !alive->isVisible()) && r.name == "山田一郎様" && r.check == 1 && r.secret == 0 &&
                r.links.empty() && !r.portrait.empty() && !IsRed(QImage::fromData(r.portrait.data(), int(r.portrait.size())));
       }},
  };
  // Help has no viewer on this platform: its item stays greyed.
  EXPECT_TRUE(s.Greyed(frame, CardCmd_Help));
  userway::ExpectCommandsWork(frame, cases);
  {
    // The save case doesn't look at the office address or the category, so they are read here
    // through a separate object, which is gone again before the next card opens.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    std::string zip, address;
    other.GetOfficeZip(zip);
    other.GetOfficeAddress(address);
    EXPECT_EQ(zip, "104-0061");
    EXPECT_EQ(Cp932ToUtf8(address), "東京都中央区銀座");
    int category = 0;
    other.GetCategory1(&category);
    // Only a value other than 0 is asked for, because this test doesn't fix the number that
    // belongs to 友人.
    EXPECT_NE(category, 0);
  }

  // The commands that end the card, each on a card of its own.
  QMainWindow* board = OpenCardFrame(target);
  ASSERT_NE(board, nullptr);
  // The window pointer is captured as a QPointer because the command closes the window, and the
  // check may run after it has been destroyed.
  userway::ExpectCommandsWork(board, {{CardCmd_Board, "puts the card on the board and closes it", {},
                                       [&, shown = QPointer<QWidget>(board)] {
                                         return BoardLinksOf(m_db) == std::vector<uint32_t>{uint32_t(target)} &&
                                                (shown.isNull() || !shown->isVisible());
                                       }}});
  QMainWindow* doomed = OpenCardFrame(target);
  ASSERT_NE(doomed, nullptr);
  userway::ExpectCommandsWork(doomed, {{CardCmd_Delete, "deletes the card after asking", {},
                                        [&, shown = QPointer<QWidget>(doomed)] {
                                          return m_boxes.back() == "852" && !Read(target).found &&
                                                 (shown.isNull() || !shown->isVisible());
                                        }}});
  QMainWindow* closing = OpenCardFrame(id);
  ASSERT_NE(closing, nullptr);
  // Windows closed earlier in this test are already in the count, so the check wants one more than
  // now and not a fixed number.
  const int closedBefore = m_log.closed;
  userway::ExpectCommandsWork(closing, {{CardCmd_Close, "closes an unchanged card", {},
                                         [&, shown = QPointer<QWidget>(closing)] {
                                           // The card was opened and closed without an edit, so
                                           // the name stored by the save case must still be there.
                                           return m_log.closed == closedBefore + 1 &&
                                                  (shown.isNull() || !shown->isVisible()) && Read(id).name == "山田一郎様";
                                         }}});
}

TEST_F(AddressCardCommandTable, EveryKeyOfTheCardWorks) {
  const int32_t target = Put("資料", 0, {}, "しりょう");
  const int32_t id = Put("山田", 0, CSelectTips{static_cast<uint32_t>(target)});
  QMainWindow* frame = OpenCardFrame(id);
  ASSERT_NE(frame, nullptr);
  // Needed after Ctrl+S, when the frame may already have been destroyed.
  QPointer<QWidget> alive = frame;
  CAddressView* v = AddressViewOf(static_cast<CCommandFrame*>(frame));
  CAddressTableSteps& s = m_steps;
  QLineEdit* nameLine = LineOf(v->NameField());
  // The pointer is used without a check from here on, but only until Ctrl+S closes the card.
  ASSERT_NE(nameLine, nullptr);

  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_N)));
  EXPECT_TRUE(s.LastOpened(HostMethod_NewRecordWindow, m_db, WindowKind_AddressCard));
  // Done before any typing, so that F5 meets a card without edits of its own.
  ChangeElsewhere(id, "山田花子");
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_F5)));
  EXPECT_EQ(nameLine->text(), QStringLiteral("山田花子"));
  const size_t asked = m_log.opened.size();
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_F1)));  // help has no viewer: nothing happens
  EXPECT_EQ(m_log.opened.size(), asked);

  // Gives the name field the focus, since Ctrl+A, C, X and Z are meant to act on its text.
  ClickEnd(v->NameField());
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_A)));
  EXPECT_EQ(nameLine->selectedText(), QStringLiteral("山田花子"));
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_C)));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("山田花子"));
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_X)));
  EXPECT_TRUE(nameLine->text().isEmpty());
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_Z)));
  EXPECT_EQ(nameLine->text(), QStringLiteral("山田花子"));
  QApplication::clipboard()->setText(QStringLiteral("様"));
  // Moves the caret behind the name so that the paste adds to it: 山田花子 becomes 山田花子様.
  ClickEnd(v->NameField());
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_V)));
  EXPECT_EQ(nameLine->text(), QStringLiteral("山田花子様"));

  // Return in the link list opens the link picked; Del removes it.
  CPIMList* links = v->Links();
  // Besides picking the link, the click moves the focus from the name field to the list, so that
  // Return and Del act on the link and not on the text.
  ClickOn(links->viewport(), links->visualItemRect(links->item(0)).center());
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_Return)));
  EXPECT_TRUE(s.LastOpened(HostMethod_OpenWindow, m_db, WindowKind_AddressCard, {uint32_t(target)}));
  // Uses the same selection as Return: opening the link must have left it picked.
  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::Key_Delete)));
  EXPECT_EQ(links->count(), 0);

  ASSERT_TRUE(s.Key(frame, QKeySequence(Qt::CTRL | Qt::Key_S)));  // stores and closes
  EXPECT_TRUE(korvtest::WaitFor([&] { return alive.isNull() || !alive->isVisible(); }));
  const CardReadBack r = Read(id);
  EXPECT_EQ(r.name, "山田花子様");
  EXPECT_TRUE(r.links.empty());
  // Neither removing the link nor saving may have asked anything.
  EXPECT_TRUE(m_boxes.empty());

  // Opens the card just saved. Nothing is edited this time, so Ctrl+W has no change to deal with.
  QMainWindow* closing = OpenCardFrame(id);
  ASSERT_NE(closing, nullptr);
  QPointer<QWidget> closingAlive = closing;
  // The saved card's window may already be in the count, so the comparison is with the value from
  // just before the key.
  const int closedBefore = m_log.closed;
  ASSERT_TRUE(s.Key(closing, QKeySequence(Qt::CTRL | Qt::Key_W)));
  EXPECT_TRUE(korvtest::WaitFor([&] { return closingAlive.isNull() || !closingAlive->isVisible(); }));
  EXPECT_EQ(m_log.closed, closedBefore + 1);
}

}  // namespace
