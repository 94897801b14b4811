// The suite's program with a window of every kind: each window opened from
// the host's window as a person opens it, each coming back where and as
// large as it was left and in front, the titles naming the database alike,
// the menus naming keys alike, every column head whole, every list holding
// the keyboard, every import starting on the window's own kind in the
// user's documents folder, another database taken at once, and closing the
// host's window ending the program whatever is open.
#include "BoxRequest.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectDialog.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HomeScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitDatabases.h"
#include "KitStatus.h"
#include "PIMListCtrl.h"
#include "RecordFill.h"
#include "RecordListFrame.h"
#include "RecordListView.h"
#include "Sql.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWizard>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using korvtest::WaitFor;

class HostEveryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      boxes.push_back(r.number ? std::to_string(r.number) : Cp932ToUtf8(r.text));
      if (answer) return answer(r);
      return (r.type & 0xF) == MB_YESNO || (r.type & 0xF) == MB_YESNOCANCEL ? IDNO : r.defaultButton;
    });
    host = std::make_unique<CHost>(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
    host->SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
    databases = std::make_unique<CKitDatabases>();
    std::string error;
    db = databases->EnsureDefault(&error);
    ASSERT_NE(db, 0) << error;
    main = std::make_unique<CHostMainWindow>(*host, databases.get(), db);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  }
  void TearDown() override {
    main.reset();
    for (CHostWindowControl* w : host->Windows())
      if (QWidget* owner = w->Owner(); owner && !w->Closed()) owner->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    databases.reset();
    SetBoxAnswerer(m_oldAnswerer);
  }

  // The open window of kind opened last; null when none.
  QWidget* Window(int32_t kind) const {
    QWidget* found = nullptr;
    for (const CHostWindowControl* w : host->Windows())
      if (w->Kind() == kind && !w->Closed() && w->Owner() && w->Owner()->isVisible()) found = w->Owner();
    return found;
  }
  // A window of kind, opened as the host's window opens it (a file-box list,
  // which the host's window does not list, on the search results' box).
  QWidget* Open(int32_t kind) {
    int32_t answer = 0;
    if (kind == WindowKind_FileBoxList) {
      CWindowParams params;
      params.databaseId = db;
      params.props[HostProp_RecordId] = FUKURO_SEARCHRESULT;
      answer = host->OpenKind(kind, params);
    } else {
      answer = main->OpenListed(kind);
    }
    EXPECT_EQ(answer, kHostOpenDone) << "kind " << kind;
    QWidget* w = Window(kind);
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << "kind " << kind;
    }
    return w;
  }
  // Two equal action items, so that the duplicate check shows its result.
  void SeedDuplicates() {
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    CFukuroScope lock(obj, db, FUKURO_ACTION, CFukuroScope::kLock);
    for (int i = 0; i < 2; ++i) {
      int32_t id = 0;
      ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_ACTION));
      ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("牛乳を買う")));
      ASSERT_EQ(obj.PutTip(db, FUKURO_ACTION, &id), KIT_OK);
    }
  }
  // The duplicate check's conditions, answered as a person does: action items, 実行.
  void AnswerDupConditions() {
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return AnswerDupConditions();
      for (auto* box : dialog->findChildren<QCheckBox*>())
        box->setChecked(box->text() == QStringLiteral("ｱｸｼｮﾝﾘｽﾄ"));
      for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("実行")) b->click();
    });
  }
  // Every kind the host's window lists, and a file-box list.
  std::vector<int32_t> EveryKind() const {
    std::vector<int32_t> kinds;
    for (int32_t kind : main->ListedKinds()) kinds.push_back(kind);
    kinds.push_back(WindowKind_FileBoxList);
    return kinds;
  }

  // The open windows of kind.
  std::vector<QWidget*> Windows(int32_t kind) const {
    std::vector<QWidget*> found;
    for (const CHostWindowControl* w : host->Windows())
      if (w->Kind() == kind && !w->Closed() && w->Owner()) found.push_back(w->Owner());
    return found;
  }
  // The command of the first item whose text starts with `text` on the
  // window's shown menu bar, or on its menus when it shows none (the
  // board's tool button menu); 0 when it has none.
  static UINT MenuCommand(QWidget* window, const QString& text) {
    std::vector<QMenu*> menus;
    auto* frame = qobject_cast<QMainWindow*>(window);
    auto* bar = frame ? qobject_cast<QMenuBar*>(frame->menuWidget()) : nullptr;
    if (bar && bar->isVisible()) {
      for (QAction* top : bar->actions())
        if (top->menu()) menus.push_back(top->menu());
    } else {
      for (QMenu* menu : window->findChildren<QMenu*>()) menus.push_back(menu);
    }
    for (size_t i = 0; i < menus.size(); ++i) {
      for (QAction* a : menus[i]->actions()) {
        if (a->menu()) menus.push_back(a->menu());
        if (a->text().startsWith(text) && a->data().toUInt() != 0) return a->data().toUInt();
      }
    }
    return 0;
  }
  // Three records in every record list, the search results' box holding
  // the memos, and three documents with their files.
  void SeedLists() {
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    const CPIMTime today = CPIMTime::GetTickCount();
    std::vector<int32_t> memos;
    ASSERT_EQ(korvfill::FillMemos(obj, db, 3, [](int i) {
      korvfill::CMemoFields f;
      f.title = Utf8ToCp932("メモ" + std::to_string(i));
      f.text = Utf8ToCp932("本文" + std::to_string(i));
      return f;
    }, &memos), KIT_OK);
    ASSERT_EQ(korvfill::FillSchedules(obj, db, FUKURO_DAYSCHEDULE, 3, [&today](int i) {
      korvfill::CScheduleFields f;
      f.start = CPIMTime(today.GetYear(), today.GetMonth(), today.GetDay(), 9 + i, 0, 0);
      f.memo = Utf8ToCp932("予定" + std::to_string(i));
      return f;
    }), KIT_OK);
    ASSERT_EQ(korvfill::FillActions(obj, db, 3, [](int i) {
      korvfill::CActionFields f;
      f.memo = Utf8ToCp932("用事" + std::to_string(i));
      return f;
    }), KIT_OK);
    ASSERT_EQ(korvfill::FillAddresses(obj, db, 3, [](int i) {
      korvfill::CAddressFields f;
      f.name = Utf8ToCp932("名前" + std::to_string(i));
      f.reading = Utf8ToCp932("あおき" + std::to_string(i));  // the あ row the list opens on
      f.category = 0;
      f.check = 0;
      f.secret = 0;
      return f;
    }), KIT_OK);
    {
      CSelectTips ids;
      for (int32_t id : memos) ids.Add(static_cast<uint32_t>(id));
      CFukuroScope lock(obj, db, FUKURO_SEARCHRESULT, CFukuroScope::kLock);
      ASSERT_EQ(obj.PutTipToFukuro(db, FUKURO_SEARCHRESULT, ids), KIT_OK);
    }
    std::string folder;
    ASSERT_TRUE(obj.GetDBLocation(db, 2, folder));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 3; ++i) std::ofstream(folder + "/doc" + std::to_string(i) + ".txt") << "words";
    ASSERT_EQ(korvfill::FillNamed(obj, db, FUKURO_DOCUMENT, 3, [](int i) {
      korvfill::CRecordFields f;
      f.text = "doc" + std::to_string(i) + ".txt";
      return f;
    }), KIT_OK);
  }
  // The records of a folder, read by another database object.
  std::vector<uint32_t> Folder(int32_t folder) const {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(db, folder, ids);
    return std::vector<uint32_t>(ids.begin(), ids.end());
  }
  // The list of a record list window, with its rows read.
  static CPIMListCtrl* ListOf(QWidget* window) {
    CRecordListView* view = RecordListViewOf(static_cast<CCommandFrame*>(window));
    CPIMListCtrl* list = view ? view->List() : nullptr;
    if (list) WaitFor([list] { return list->GetItemCount() >= 3 && !list->IsReading(); });
    return list;
  }
  static bool HasKeyboard(CPIMListCtrl* list) {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == list || list->isAncestorOf(focus));
  }
  // An arrow key typed into the window moves the list's current row (up
  // from the last row, else down).
  static bool ArrowMovesTheRow(QWidget* window, CPIMListCtrl* list) {
    const int before = list->GetCurSel();
    const Qt::Key key = before == list->GetItemCount() - 1 ? Qt::Key_Up : Qt::Key_Down;
    QString why;
    EXPECT_TRUE(userway::PressKeys(window, QKeySequence(key), &why)) << why.toStdString();
    return list->GetCurSel() != before && list->GetCurSel() >= 0;
  }

  std::unique_ptr<CHost> host;
  std::unique_ptr<CKitDatabases> databases;
  std::unique_ptr<CHostMainWindow> main;
  int32_t db = 0;
  std::vector<std::string> boxes;
  std::function<int(const CBoxRequest&)> answer;  // answers the boxes when set

 private:
  BoxAnswerer m_oldAnswerer;
};

TEST_F(HostEveryWindow, ClosingTheSuiteEndsTheProgramWhateverIsOpen) {
  std::vector<QPointer<QWidget>> before;  // windows other tests left open are not this suite's
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before.emplace_back(w);
  SeedDuplicates();
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck) AnswerDupConditions();
    Open(kind);
  }
  ASSERT_TRUE(WaitFor([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ"))) return true;
    return false;
  }));
  for (int32_t kind : EveryKind()) {
    if (kind != WindowKind_DupCheck) {
      EXPECT_NE(Window(kind), nullptr) << "kind " << kind << " is not open";
    }
  }

  // The person closes the host's window; the program's loop must end.
  QPointer<QWidget> hostWindow = main.get();
  QTimer::singleShot(0, [hostWindow] {
    if (hostWindow) hostWindow->close();
  });
  bool ended = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(60000);
  ended = QApplication::exec() == 0;
  guard.stop();
  EXPECT_TRUE(ended) << "the program went on running after its window closed";
  QApplication::processEvents();
  for (CHostWindowControl* w : host->Windows()) {
    EXPECT_TRUE(w->Closed() || !w->Owner() || !w->Owner()->isVisible()) << "kind " << w->Kind() << " stayed open";
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (std::find(before.begin(), before.end(), w) != before.end()) continue;
    EXPECT_FALSE(w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
        << w->windowTitle().toStdString() << " is still shown";
  }
}

TEST_F(HostEveryWindow, TitlesNameTheDatabaseAlikeAndMenusNameKeysAlike) {
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck || kind == WindowKind_Launcher) continue;  // no database in their titles
    SCOPED_TRACE(kind);
    QWidget* w = Open(kind);
    ASSERT_NE(w, nullptr);
    const bool dashed = kind == WindowKind_ScheduleList || kind == WindowKind_ScheduleEntry ||
                        kind == WindowKind_ActionList || kind == WindowKind_ActionItem || kind == WindowKind_MemoList;
    EXPECT_TRUE(w->windowTitle().endsWith(dashed ? QStringLiteral("－Korvastel") : QStringLiteral(" - Korvastel")))
        << w->windowTitle().toStdString();
    auto* frame = qobject_cast<QMainWindow*>(w);
    QMenuBar* bar = frame ? qobject_cast<QMenuBar*>(frame->menuWidget()) : nullptr;
    if (!bar) continue;
    std::vector<QMenu*> menus;
    for (QAction* top : bar->actions())
      if (top->menu()) menus.push_back(top->menu());
    for (size_t i = 0; i < menus.size(); ++i) {
      for (QAction* a : menus[i]->actions()) {
        if (a->menu()) menus.push_back(a->menu());
        const QString keys = a->text().section(QLatin1Char('\t'), 1);
        for (const char* other : {"CR", "Return", "RET"})
          EXPECT_NE(keys, QString::fromLatin1(other)) << a->text().toStdString() << " names the Enter key otherwise";
      }
    }
  }
}

TEST_F(HostEveryWindow, EachWindowComesBackWhereAndAsLargeAsItWasLeft) {
  int step = 0;
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck) continue;  // its windows are dialogs of the moment
    SCOPED_TRACE(kind);
    QWidget* w = Open(kind);
    // Two rounds: the second starts from the place the first stored.
    for (int round = 0; round < 2; ++round) {
      ASSERT_NE(w, nullptr);
      // Where the person leaves it: moved, and made larger than it opened.
      ++step;
      w->resize(w->size() + QSize(37 + step, 23 + step));  // a window of fixed size keeps its own
      w->move(60 + 7 * step, 50 + 5 * step);
      QApplication::processEvents();
      const QSize size = w->size();
      const QPoint place = w->frameGeometry().topLeft();
      QPointer<QWidget> closing = w;
      w->close();
      ASSERT_TRUE(WaitFor([&] { return closing.isNull() || !closing->isVisible(); }));
      w = Open(kind);
      ASSERT_NE(w, nullptr);
      QApplication::processEvents();
      EXPECT_EQ(w->frameGeometry().topLeft(), place) << "round " << round;
      EXPECT_EQ(w->size(), size) << "round " << round;
    }
    w->close();
    QApplication::processEvents();
  }
}

TEST_F(HostEveryWindow, EveryWindowOpensInFrontAndALauncherIsNeverLeftMinimised) {
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck) continue;  // its windows are dialogs of the moment
    SCOPED_TRACE(kind);
    QWidget* w = Open(kind);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(WaitFor([w] { return QApplication::activeWindow() == w; }));
    w->close();
    QApplication::processEvents();
  }

  // Opened again, the launcher there comes to the front; there is one.
  QWidget* launcher = Open(WindowKind_Launcher);
  ASSERT_NE(launcher, nullptr);
  ASSERT_NE(Open(WindowKind_MemoList), nullptr);
  ASSERT_EQ(main->OpenListed(WindowKind_Launcher), kHostOpenDone);
  EXPECT_EQ(Windows(WindowKind_Launcher), std::vector<QWidget*>{launcher});
  EXPECT_TRUE(WaitFor([launcher] { return QApplication::activeWindow() == launcher; }));

  // Minimised, it comes back shown when asked for.
  launcher->showMinimized();
  ASSERT_TRUE(WaitFor([launcher] { return launcher->isMinimized(); }));
  ASSERT_EQ(main->OpenListed(WindowKind_Launcher), kHostOpenDone);
  EXPECT_EQ(Windows(WindowKind_Launcher), std::vector<QWidget*>{launcher});
  EXPECT_FALSE(launcher->isMinimized());
  EXPECT_TRUE(WaitFor([launcher] { return QApplication::activeWindow() == launcher; }));

  // Closed while minimised, it opens shown and in front.
  launcher->showMinimized();
  ASSERT_TRUE(WaitFor([launcher] { return launcher->isMinimized(); }));
  QPointer<QWidget> closing = launcher;
  launcher->close();
  ASSERT_TRUE(WaitFor([&] { return closing.isNull() || !closing->isVisible(); }));
  ASSERT_TRUE(Windows(WindowKind_Launcher).empty());
  QWidget* again = Open(WindowKind_Launcher);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isMinimized());
  EXPECT_TRUE(WaitFor([again] { return QApplication::activeWindow() == again; }));
}

// Every record list opens with the keyboard in its list (an arrow moves the
// row, never the filter box), and keeps it after a database error box: a
// deletion that the storage refuses.
TEST_F(HostEveryWindow, EveryListHasTheKeyboardWhenItOpensAndAfterADatabaseErrorBox) {
  SeedLists();
  const struct {
    int32_t kind;
    int32_t folder;  // 0: the list's deletion is not tried
  } lists[] = {{WindowKind_ScheduleList, FUKURO_DAYSCHEDULE}, {WindowKind_ActionList, FUKURO_ACTION},
               {WindowKind_MemoList, FUKURO_MEMO},         {WindowKind_AddressList, FUKURO_ADDRESS},
               {WindowKind_FileBoxList, FUKURO_SEARCHRESULT}, {WindowKind_DocumentList, 0}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.kind);
    QWidget* w = Open(l.kind);
    ASSERT_NE(w, nullptr);
    CPIMListCtrl* list = ListOf(w);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetItemCount(), 3);
    ASSERT_TRUE(userway::Activate(w));
    EXPECT_TRUE(HasKeyboard(list));
    auto* filter = w->findChild<QComboBox*>(QStringLiteral("filter"));
    const int shownFilter = filter ? filter->currentIndex() : -1;
    EXPECT_TRUE(ArrowMovesTheRow(w, list));
    if (filter) {
      EXPECT_EQ(filter->currentIndex(), shownFilter);
    }
    if (l.folder == 0) {
      w->close();
      continue;
    }

    // Delete, Yes, and the storage fails under the deletion.
    const size_t stored = Folder(l.folder).size();
    const size_t boxesBefore = boxes.size();
    answer = [](const CBoxRequest& r) {
      if ((r.type & 0xF) != MB_YESNO) return r.defaultButton;
      SqlFaults::FailStatement(1);
      return IDYES;
    };
    QString why;
    EXPECT_TRUE(userway::PressKeys(w, QKeySequence(Qt::Key_Delete), &why)) << why.toStdString();
    answer = nullptr;
    SqlFaults::Clear();
    EXPECT_GE(boxes.size(), boxesBefore + 2);  // the question and the error
    EXPECT_EQ(Folder(l.folder).size(), stored);
    ASSERT_GE(list->GetItemCount(), 2);
    EXPECT_TRUE(HasKeyboard(list));
    EXPECT_TRUE(ArrowMovesTheRow(w, list));
    w->close();
    QApplication::processEvents();
  }
}

// Every window's import starts on the window's own kind of record (the
// first kind for a window of no one kind), and its file page and 参照 in
// the user's documents folder.
TEST_F(HostEveryWindow, EveryImportStartsOnTheWindowsKindInTheUsersDocuments) {
  korvtest::CHomeScope home;
  const QString documents = QString::fromStdString(korvtest::CHomeScope::Documents());
  const auto startKind = [](int32_t kind) -> QString {
    switch (kind) {
      case WindowKind_ActionItem: case WindowKind_ActionList: return QStringLiteral("アクションリスト");
      case WindowKind_AddressCard: case WindowKind_AddressList: return QStringLiteral("アドレス帳");
      case WindowKind_Memo: case WindowKind_MemoList: return QStringLiteral("メモ");
      default: return QStringLiteral("１日スケジュール");
    }
  };
  const auto clickNext = [](QWizard* wizard) {
    QAbstractButton* next = wizard->button(QWizard::NextButton);
    QString why;
    EXPECT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  };
  int wizards = 0;
  for (int32_t kind : EveryKind()) {
    if (kind == WindowKind_DupCheck || kind == WindowKind_Launcher || kind == WindowKind_Search) continue;
    SCOPED_TRACE(kind);
    QWidget* w = Open(kind);
    ASSERT_NE(w, nullptr);
    const UINT import = MenuCommand(w, QStringLiteral("ｲﾝﾎﾟｰﾄ"));
    if (import == 0) {
      w->close();
      continue;
    }
    QString started, fileName, browsedIn;
    korvtest::WhenModal<QWizard>([&](QWizard* wizard) {
      clickNext(wizard);  // CSV text, as it starts
      auto* kinds = wizard->currentPage()->findChild<QListWidget*>();
      if (kinds && kinds->currentItem()) started = kinds->currentItem()->text();
      clickNext(wizard);
      auto* name = wizard->currentPage()->findChild<QLineEdit*>();
      if (name) fileName = name->text();
      QPushButton* browse = nullptr;
      for (auto* b : wizard->currentPage()->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("参照")) browse = b;
      if (browse) {
        korvtest::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
          browsedIn = dialog->directory().absolutePath();
          dialog->reject();
        });
        QString why;
        EXPECT_TRUE(userway::Click(browse, browse->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
      }
      wizard->reject();
    });
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(static_cast<QMainWindow*>(w), import, &why)) << why.toStdString();
    ++wizards;
    EXPECT_EQ(started.toStdString(), startKind(kind).toStdString());
    EXPECT_EQ(fileName.toStdString(), (documents + QLatin1Char('/')).toStdString());
    EXPECT_EQ(browsedIn.toStdString(), documents.toStdString());
    w->close();
    QApplication::processEvents();
  }
  EXPECT_GE(wizards, 15);
}

// "Another database" opens on a row: Return takes it at once.
TEST_F(HostEveryWindow, AnotherDatabaseIsTakenWithReturnAsTheChoiceOpens) {
  const DBSelectFunction old = SetDBSelectFunction({});
  InstallDBSelectDialog();
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "second";
  int32_t second = 0;
  ASSERT_EQ(obj.Create(name, &second), KIT_OK);
  QWidget* w = Open(WindowKind_MemoList);
  ASSERT_NE(w, nullptr);
  const UINT other = MenuCommand(w, QStringLiteral("他のﾃﾞｰﾀﾍﾞｰｽを開く"));
  ASSERT_NE(other, 0u);
  QString offered;
  korvtest::WhenModal<CDBSelectDlg>([&offered](CDBSelectDlg* dialog) {
    if (QTreeWidgetItem* current = dialog->List()->currentItem()) offered = current->text(1);
    QString why;
    EXPECT_TRUE(userway::PressKeys(dialog, QKeySequence(Qt::Key_Return), &why)) << why.toStdString();
    if (dialog->isVisible()) dialog->reject();  // never leave the test hanging
  });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(static_cast<QMainWindow*>(w), other, &why)) << why.toStdString();
  SetDBSelectFunction(old);
  ASSERT_TRUE(WaitFor([this] { return Windows(WindowKind_MemoList).size() == 2; }));
  ASSERT_FALSE(offered.isEmpty());
  QWidget* opened = Window(WindowKind_MemoList);
  ASSERT_NE(opened, w);
  EXPECT_TRUE(opened->windowTitle().contains(offered)) << opened->windowTitle().toStdString();
}

// Every column head of every list and pane reads whole when its window
// opens at its opening size: no heading cut to its first letter.
TEST_F(HostEveryWindow, EveryColumnHeadIsWholeAtTheOpeningSize) {
  SeedDuplicates();
  for (int32_t kind : EveryKind()) {
    SCOPED_TRACE(kind);
    if (kind == WindowKind_DupCheck) AnswerDupConditions();
    QWidget* w = Open(kind);
    std::vector<QWidget*> windows;
    if (w) windows.push_back(w);
    if (kind == WindowKind_DupCheck) {
      ASSERT_TRUE(WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ"))) {
            windows.push_back(top);
            return true;
          }
        return false;
      }));
    }
    QApplication::processEvents();
    for (QWidget* window : windows) {
      for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (!header->isVisibleTo(window) || !header->model()) continue;
        for (int section = 0; section < header->count(); ++section) {
          if (header->isSectionHidden(section)) continue;
          const QString text = header->model()->headerData(section, header->orientation()).toString();
          if (text.isEmpty()) continue;
          // As the header lays out the section's label.
          QStyleOptionHeader option;
          option.initFrom(header);
          option.section = section;
          option.text = text;
          option.rect = QRect(0, 0, header->sectionSize(section), header->height());
          if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            option.sortIndicator = QStyleOptionHeader::SortDown;
          const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
          EXPECT_EQ(header->fontMetrics().elidedText(text, Qt::ElideRight, label.width()), text)
              << window->windowTitle().toStdString() << ": the head \"" << text.toStdString() << "\" of "
              << header->parentWidget()->metaObject()->className() << " is cut to " << label.width() << " pixels";
        }
      }
    }
    for (QWidget* window : windows) window->close();
    QApplication::processEvents();
  }
}

}  // namespace
