// The launcher window driven as a person would: what it shows, what it
// starts, what it asks, and what reached APPDATA.DAT and the profile.
#include "AppListStore.h"
#include "AppNameDelegate.h"
#include "BmpBytes.h"
#include "AppNames.h"
#include "AppSettingsDlg.h"
#include "ChildProcess.h"
#include "PictureWork.h"
#include "CloseDuringBox.h"
#include "CloseDuringLoop.h"
#include "HostIds.h"
#include "MorvitIds.h"
#include "MorvitTestHost.h"
#include "Ostra.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "RegistryLockHolder.h"
#include "ShellLinkWriter.h"
#include "UserWay.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QMainWindow>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <set>

namespace morvittest {
namespace {

int Profile(const char* key) { return GetPartsApp()->GetProfileInt("Application", key, -1); }
void SetProfile(const char* key, int value) { GetPartsApp()->WriteProfileInt("Application", key, value); }

QRect RowRect(CMorvitListView* v, int row) {
  QAbstractItemView* view = v->CurrentView();
  return view->visualRect(v->Model()->index(row, 0));
}

void DropFiles(CMorvitListView* v, const std::vector<std::string>& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
  data->setUrls(urls);
  QWidget* target = v->CurrentView()->viewport();
  const QPointF at(10, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  delete data;
}

// Runs answer on the settings dialog once it is up.
void WithSettingsDialog(std::function<void(CAppSettingsDlg*)> answer) {
  // The poll holds itself only weakly (a strong hold would be a cycle that
  // is never freed); each pending timer holds it strongly until it runs.
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = poll;
  *poll = [self, answer] {
    auto* dialog = dynamic_cast<CAppSettingsDlg*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (auto again = self.lock()) QTimer::singleShot(10, [again] { (*again)(); });
      return;
    }
    answer(dialog);
  };
  QTimer::singleShot(0, [poll] { (*poll)(); });
}

TEST_F(MorvitWindow, AFirstStartShowsTheDetailsAscendingAtTheDefaultPlace) {
  Seed({Program("zed"), Program("alpha"), Program("Mid"), Program("hidden", kAppExcluded)});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QWidget* frame = v->window();
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("アプリケーションリスト"));
  // The title bar too stands on the screen: the corner is the frame's own.
  EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(10, 10));
  EXPECT_EQ(frame->size(), QSize(390, 390));
  EXPECT_EQ(v->ViewMode(), kModeDetails);
  EXPECT_EQ(v->CurrentView(), v->DetailsView());
  EXPECT_EQ(v->DetailsView()->header()->sectionSize(0), 130);
  EXPECT_EQ(v->DetailsView()->header()->sectionSize(1), 260);
  EXPECT_EQ(Rows(v), (Names{"alpha", "Mid", "zed"}));
  EXPECT_EQ(v->Model()->index(0, 1).data().toString().toStdString(), Under("bin/alpha"));
  EXPECT_EQ(m_host->Kind(), WindowKind_Launcher);
  EXPECT_EQ(m_log.mask, 0x2100);
}

// A list file that cannot be read whole (a line cut short between two good ones, or a line no list holds) opens
// the window on what could be read, and the window says that it is not all, once; a file read whole says nothing.
// (The window showed the entries before the cut, or none, as the whole list.)
TEST_F(MorvitWindow, AListFileThatCannotBeReadWholeIsSaid) {
  const CAppEntry alpha = Program("alpha"), zed = Program("zed");
  const std::string good = EncodeAppList({alpha, zed});
  const size_t secondLine = good.find("\r\n\"", good.find("\r\n") + 2);
  ASSERT_NE(secondLine, std::string::npos);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
    bool said;
  } cases[] = {
      {"read whole", good, {"alpha", "zed"}, false},
      {"a line of five fields after the first", good.substr(0, secondLine) + "\r\n\"b\",\"/bin/b\",\"\",\"\",\"0\"" +
                                                      good.substr(secondLine),
       {"alpha", "zed"}, true},
      {"one line longer than any list holds", std::string(40 * 1024, 'x'), {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testbytes::WriteBytes(AppData(), c.bytes);
    m_boxes.clear();
    CMorvitListView* v = Open();
    ASSERT_TRUE(v);
    EXPECT_EQ(Rows(v), c.rows);
    ASSERT_EQ(m_boxes.size(), c.said ? 1u : 0u);
    if (c.said) EXPECT_NE(m_boxes[0].text.find("全部は読めませんでした"), std::string::npos) << m_boxes[0].text;
    delete m_frames.back().data();
    m_frames.pop_back();
    QApplication::processEvents();
  }
}

TEST_F(MorvitWindow, TheFrameOpensWhereItWasOrBackOnTheScreen) {
  struct Case {
    QRect stored, placed;
  };
  const Case cases[] = {{QRect(50, 40, 300, 200), QRect(50, 40, 300, 200)},
                        {QRect(5000, 5000, 300, 200), QRect(10, 10, 390, 390)}};
  for (const Case& c : cases) {
    SetProfile("Left", c.stored.left());
    SetProfile("Top", c.stored.top());
    SetProfile("Right", c.stored.left() + c.stored.width());
    SetProfile("Bottom", c.stored.top() + c.stored.height());
    CMorvitListView* v = Open();
    ASSERT_TRUE(v);
    EXPECT_EQ(QRect(v->window()->frameGeometry().topLeft(), v->window()->size()), c.placed);
    v->CloseLauncher();
  }
}

TEST_F(MorvitWindow, ClosingKeepsPlacementModeColumnsAndTheList) {
  Seed({Program("beta"), Program("Alpha"), Program("gone", kAppMissing)});
  const std::string seeded = testbytes::ReadBytes(AppData());
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QWidget* frame = v->window();
  ASSERT_TRUE(static_cast<CCommandFrame*>(frame)->RunCommand(kCmdList));
  EXPECT_EQ(v->ViewMode(), kModeList);
  EXPECT_EQ(Profile("ViewMode"), 3);
  frame->move(30, 40);
  frame->resize(500, 300);
  ASSERT_TRUE(WaitFor([v] { return v->width() == 500; }));
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(v->CurrentView(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(Profile("NameColumnWidth"), 200);
  EXPECT_EQ(Profile("DirColumnWidth"), 300);
  EXPECT_EQ(Profile("Left"), 30);
  EXPECT_EQ(Profile("Top"), 40);
  EXPECT_EQ(Profile("Right"), 530);
  EXPECT_EQ(Profile("Bottom"), 340);
  EXPECT_EQ(Profile("IsZoomed"), 0);
  EXPECT_EQ(Profile("IsIconic"), 0);
  // Nothing was changed: the list file is as the user had it, unsorted.
  EXPECT_EQ(testbytes::ReadBytes(AppData()), seeded);
}

// Behind another program stopped in its settings write, the close's eight
// settings wait the bound once (the first), not once each (40 s): the
// window goes at once after it, and the file keeps what it had.
TEST_F(MorvitWindow, ClosingBehindAStoppedSettingsWriterWaitsOnce) {
  Seed({Program("Alpha")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QWidget* frame = v->window();
  SetProfile("Left", 7);
  int waits = 0;
  Registry::SetReplaceHook([&](Registry::ReplaceStep step) { waits += step == Registry::ReplaceStep::LockBusy; });
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  QString why;
  EXPECT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_W), &why)) << why.toStdString();
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  Registry::SetReplaceHook(nullptr);
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Profile("Left"), 7);
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
}

// The view and the order chosen behind another program stopped in its
// settings write: neither changes, the menu shows the view in force, and a
// box says why for each. Both used to change with nothing stored or said,
// and come back as they were at the next opening.
TEST_F(MorvitWindow, AViewOrOrderTheSettingsDoNotTakeIsToldAndNotShown) {
  Seed({Program("b"), Program("a"), Program("C")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  auto* frame = static_cast<QMainWindow*>(v->window());
  QHeaderView* header = v->DetailsView()->header();
  const QPoint nameColumn(header->sectionViewportPosition(0) + 5, header->height() / 2);
  Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, kCmdList, &why)) << why.toStdString();
  EXPECT_TRUE(userway::Click(header->viewport(), nameColumn, Qt::LeftButton, {}, &why)) << why.toStdString();
  Registry::SetWriteLockWait(Registry::kWriteLockWait);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_NE(m_boxes[0].text.find("「表示方法」の設定を保存できなかったため、変更していません。"), std::string::npos)
      << m_boxes[0].text;
  EXPECT_NE(m_boxes[1].text.find("「並べ替え」の設定を保存できなかったため、変更していません。"), std::string::npos)
      << m_boxes[1].text;
  for (const auto& box : m_boxes) EXPECT_NE(box.text.find("止まっています"), std::string::npos) << box.text;
  EXPECT_EQ(v->ViewMode(), kModeDetails);
  bool enabled = false, on = false;
  EXPECT_TRUE(userway::MenuItemState(frame, kCmdDetails, &enabled, &on) && on);
  EXPECT_EQ(Rows(v), (Names{"a", "b", "C"}));
  EXPECT_EQ(Profile("ViewMode"), -1);
  EXPECT_EQ(Profile("Sort"), -1);
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);

  // Let go, both are taken, and nothing more is said.
  EXPECT_TRUE(userway::Click(header->viewport(), nameColumn, Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, kCmdList, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(v->ViewMode(), kModeList);
  EXPECT_EQ(Rows(v), (Names{"C", "b", "a"}));
  EXPECT_EQ(Profile("ViewMode"), 3);
  EXPECT_EQ(Profile("Sort"), 0);
}

TEST_F(MorvitWindow, OnlyTheNameColumnTurnsTheOrder) {
  Seed({Program("b"), Program("a"), Program("C")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QHeaderView* header = v->DetailsView()->header();
  const auto clickColumn = [header](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  };
  clickColumn(1);
  EXPECT_EQ(Rows(v), (Names{"a", "b", "C"}));
  clickColumn(0);
  EXPECT_EQ(Rows(v), (Names{"C", "b", "a"}));
  EXPECT_EQ(Profile("Sort"), 0);
  v->CloseLauncher();
  CMorvitListView* again = Open();
  ASSERT_TRUE(again);
  EXPECT_EQ(Rows(again), (Names{"C", "b", "a"}));
}

TEST_F(MorvitWindow, DoubleClickAndEnterStartTheProgramWithItsArguments) {
  Seed({Program("edit", kAppRegistered, "-n \"two words\" plain")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  // A double click is a click and a second press that the platform makes a double click.
  QTest::mouseClick(v->CurrentView()->viewport(), Qt::LeftButton, {}, RowRect(v, 0).center());
  QTest::mouseDClick(v->CurrentView()->viewport(), Qt::LeftButton, {}, RowRect(v, 0).center());
  ASSERT_EQ(m_starts.size(), 1u);
  EXPECT_EQ(m_starts[0].program, Under("bin/edit"));
  EXPECT_EQ(m_starts[0].arguments, (Names{"-n", "two words", "plain"}));
  v->CurrentView()->setFocus();
  QTest::keyClick(v->CurrentView(), Qt::Key_Return);
  EXPECT_EQ(m_starts.size(), 2u);
  EXPECT_TRUE(m_boxes.empty());

  // A program that does not start: told so, and the list stays.
  m_startWorks = false;
  ASSERT_TRUE(static_cast<CCommandFrame*>(v->window())->RunCommand(kCmdOpen));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "このｱﾌﾟﾘｹｰｼｮﾝは実行できません。");
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Rows(v), (Names{"edit"}));
}

TEST_F(MorvitWindow, AProgramStartsWithExactlyItsArgumentListAndNoShell) {
  SetAppStarter({});  // the real one
  const std::string marker = Under("marker.txt");
  const std::string script = MakeProgram(Under("my tools/echo args"),
                                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + marker + "'\n");
  Seed({CAppEntry{0, 0, "echo", "", script, "\"a b\" 'c' $HOME;x"}});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  v->SelectRow(0);
  ASSERT_TRUE(static_cast<CCommandFrame*>(v->window())->RunCommand(kCmdOpen));
  const std::string expected = "a b\n'c'\n$HOME;x\n";
  EXPECT_TRUE(WaitFor([&] { return testbytes::ReadBytes(marker) == expected; }));
  EXPECT_EQ(testbytes::ReadBytes(marker), expected);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MorvitWindow, AnEmptyNameIsRefusedAndEditingStartsAgainOnTheSameItem) {
  Seed({Program("alpha"), Program("beta"), Program("gamma")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  v->SelectRow(0);
  ASSERT_TRUE(static_cast<CCommandFrame*>(v->window())->RunCommand(kCmdRename));
  QAbstractItemView* view = v->CurrentView();
  auto* delegate = dynamic_cast<CAppNameDelegate*>(view->itemDelegate());
  ASSERT_TRUE(delegate);
  auto editor = [delegate] { return delegate->OpenEditor(); };
  ASSERT_TRUE(editor());
  editor()->clear();
  QTest::keyClick(editor(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !m_boxes.empty() && editor() != nullptr; }));
  EXPECT_EQ(m_boxes[0].text, "ｱﾌﾟﾘｹｰｼｮﾝ名を入力してください。");
  EXPECT_EQ(view->currentIndex().row(), 0);
  EXPECT_EQ(Rows(v), (Names{"alpha", "beta", "gamma"}));
  // A real name is taken, and the entry moves to its place.
  ASSERT_TRUE(editor());
  editor()->setText(QStringLiteral("zulu"));
  QTest::keyClick(editor(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return Rows(v) == Names{"beta", "gamma", "zulu"}; }));
  EXPECT_EQ(v->SelectedRow(), 2);
  EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(MorvitWindow, DroppedProgramsAreAddedAndEveryOtherPathIsToldWhy) {
  Seed({Program("alpha")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  std::filesystem::create_directories(Under("folder"));
  const std::string text = WriteFile(Under("notes.txt"), "x");
  const std::string program = MakeProgram(Under("tools/Painter"));
  DropFiles(v, {Under("folder"), text, program});
  ASSERT_TRUE(WaitFor([&] { return Rows(v).size() == 2; }));
  EXPECT_EQ(Rows(v), (Names{"alpha", "Painter"}));
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[0].text, Under("folder") + " は\nﾌｫﾙﾀﾞです。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。");
  EXPECT_EQ(m_boxes[1].text, text + " は\nﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙではありません。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。");
  EXPECT_EQ(m_boxes[1].caption, "ｱﾌﾟﾘｹｰｼｮﾝ");

  // An application entry and a shortcut become entries that start.
  MakeProgram(Under("bin/viewer"));
  const std::string mailer = MakeProgram(Under("tools/mailer"));
  WriteFile(Under("drop/view.desktop"),
            "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\nExec=viewer --new %f\n");
  ASSERT_TRUE(WriteShellLinkFile(Under("drop/Mail.lnk"), mailer));
  DropFiles(v, {Under("drop/view.desktop"), Under("drop/Mail.lnk")});
  ASSERT_TRUE(WaitFor([&] { return Rows(v).size() == 4; }));
  EXPECT_EQ(Rows(v), (Names{"alpha", "Mail", "Painter", "ビューア"}));
  for (const int row : {1, 3}) {
    v->SelectRow(row);
    ASSERT_TRUE(static_cast<CCommandFrame*>(v->window())->RunCommand(kCmdOpen));
  }
  ASSERT_EQ(m_starts.size(), 2u);
  EXPECT_EQ(m_starts[0].program, mailer);
  EXPECT_TRUE(m_starts[0].arguments.empty());
  EXPECT_EQ(m_starts[1].program, Under("bin/viewer"));
  EXPECT_EQ(m_starts[1].arguments, (Names{"--new"}));
  EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(MorvitWindow, TheSettingsMoveProgramsAskBeforeCancellingAndWriteOnOk) {
  Seed({Program("Alpha"), Program("bravo"), Program("Charlie"), Program("delta"), Program("Echo"),
        Program("beta2", kAppExcluded), Program("golf", kAppExcluded)});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  const std::string added = MakeProgram(Under("tools/carol"));
  const AppFileChooser oldChooser = SetAppFileChooser([&added](QWidget*) { return QString::fromStdString(added); });
  bool stayedOpen = false;
  Names registered, excluded, renamed;
  bool selectionLeft = true;
  WithSettingsDialog([&](CAppSettingsDlg* d) {
    QTreeWidget* left = d->RegisteredList();
    for (const int row : {0, 2, 4}) left->topLevelItem(row)->setSelected(true);
    QTest::mouseClick(Button(d, QStringLiteral("除外 >>")), Qt::LeftButton);
    registered = Items(left);
    excluded = Items(d->ExcludedList());
    selectionLeft = !left->selectedItems().isEmpty() || !d->ExcludedList()->selectedItems().isEmpty();
    // Added through the file dialog, at its name position.
    QTest::mouseClick(Button(d, QStringLiteral("追加")), Qt::LeftButton);
    // Renamed in place: it moves and stays selected.
    left->setFocus();
    left->setCurrentItem(left->topLevelItem(0));
    QTest::mouseClick(Button(d, QStringLiteral("名前の変更")), Qt::LeftButton);
    auto* editor = left->viewport()->findChild<QLineEdit*>();
    if (editor) {
      editor->setText(QStringLiteral("zulu"));
      QTest::keyClick(editor, Qt::Key_Return);
    }
    WaitFor([&] { return Items(left).back() == "zulu"; }, 2000);
    renamed = Items(left);
    const bool kept = left->currentItem() && left->currentItem()->isSelected() &&
                      left->currentItem()->text(0) == QStringLiteral("zulu");
    // Cancel asks; No keeps the dialog with its changes.
    m_answer = [](const CBoxRequest& r) { return r.type & MB_YESNO ? IDNO : IDOK; };
    QTest::mouseClick(Button(d, QStringLiteral("ｷｬﾝｾﾙ")), Qt::LeftButton);
    stayedOpen = d->isVisible() && kept;
    m_answer = nullptr;
    QTest::mouseClick(Button(d, QStringLiteral("OK")), Qt::LeftButton);
  });
  ASSERT_TRUE(static_cast<CCommandFrame*>(v->window())->RunCommand(kCmdSettings));
  SetAppFileChooser(oldChooser);
  EXPECT_EQ(registered, (Names{"bravo", "delta"}));
  EXPECT_EQ(excluded, (Names{"Alpha", "beta2", "Charlie", "Echo", "golf"}));
  EXPECT_FALSE(selectionLeft);
  EXPECT_EQ(renamed, (Names{"carol", "delta", "zulu"}));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "設定が変更されています。このまま終了しますか？");
  EXPECT_EQ(Rows(v), (Names{"carol", "delta", "zulu"}));

  const auto line = [](const std::string& name, const std::string& file, int state) {
    return "\"" + name + "\",\"" + Under(file) + "\",\"\",\"\",\"0\",\"" + std::to_string(state) + "\"";
  };
  EXPECT_EQ(testbytes::ReadBytes(AppData()),
            std::string(kAppListHeader) + "\r\n" + line("carol", "tools/carol", 0) + "\r\n" +
                line("delta", "bin/delta", 0) + "\r\n" + line("zulu", "bin/bravo", 0) + "\r\n" +
                line("Alpha", "bin/Alpha", 1) + "\r\n" + line("beta2", "bin/beta2", 1) + "\r\n" +
                line("Charlie", "bin/Charlie", 1) + "\r\n" + line("Echo", "bin/Echo", 1) + "\r\n" +
                line("golf", "bin/golf", 1));
}

// Another suite on the same data folder saves its launcher's change while
// this window is open: this window's save (the settings' OK, then the
// close) writes its own change onto it, shows what the other added, and
// both programs are in the file.
TEST_F(MorvitWindow, AnotherSuitesSaveMeanwhileStaysAndIsShown) {
  Seed({Program("alpha")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  {
    CAppListStore other(GetPartsApp()->GetProfileString("", "ROOTDIR", ""));
    CAppList list;
    ASSERT_TRUE(other.Load(list));
    list.push_back(Program("zulu"));
    ASSERT_TRUE(other.Save(list));
  }
  const std::string painter = MakeProgram(Under("tools/Painter"));
  DropFiles(v, {painter});
  ASSERT_TRUE(WaitFor([&] { return Rows(v).size() == 2; }));
  WithSettingsDialog([&](CAppSettingsDlg* d) { QTest::mouseClick(Button(d, QStringLiteral("OK")), Qt::LeftButton); });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdSettings, &why)) << why.toStdString();
  EXPECT_EQ(Rows(v), (Names{"alpha", "Painter", "zulu"}));
  ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::ControlModifier | Qt::Key_W), &why)) << why.toStdString();
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(m_boxes.empty());
  const auto line = [](const std::string& name, const std::string& path) {
    return "\"" + name + "\",\"" + path + "\",\"\",\"\",\"0\",\"0\"";
  };
  EXPECT_EQ(testbytes::ReadBytes(AppData()), std::string(kAppListHeader) + "\r\n" + line("alpha", Under("bin/alpha")) +
                                                 "\r\n" + line("Painter", painter) + "\r\n" +
                                                 line("zulu", Under("bin/zulu")));
}

TEST_F(MorvitWindow, AListThatCannotBeWrittenIsToldAndThePreviousFileStays) {
  Seed({Program("alpha")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  DropFiles(v, {MakeProgram(Under("tools/Painter"))});  // a change to write
  ASSERT_TRUE(WaitFor([&] { return Rows(v).size() == 2; }));
  // Renaming a folder over the list fails, whoever runs the test.
  std::filesystem::remove(AppData());
  WriteFile(AppData() + "/keep", "x");
  v->CloseLauncher();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "アプリケーションリストを保存できませんでした。空き容量と書き込み権限を確認してください。");
  EXPECT_EQ(testbytes::ReadBytes(AppData() + "/keep"), "x");
}



// A lock file that gives no turn refuses the close's save in words that
// name it; the window keeps the list it shows, the file stays as it was.
// The save used to go on without a turn.
TEST_F(MorvitWindow, ASaveWithoutATurnIsRefusedInWordsAndTheWindowKeepsItsList) {
  Seed({Program("alpha")});
  const std::string before = testbytes::ReadBytes(AppData());
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  const std::string lock = AppData() + ".lock";
  std::filesystem::create_directory(lock);
  DropFiles(v, {MakeProgram(Under("tools/Painter"))});
  ASSERT_TRUE(WaitFor([&] { return Rows(v).size() == 2; }));
  WithSettingsDialog([&](CAppSettingsDlg* d) { QTest::mouseClick(Button(d, QStringLiteral("OK")), Qt::LeftButton); });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdSettings, &why)) << why.toStdString();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "アプリケーションリストを保存できませんでした。保存の順番を決めるロックファイル「" + lock +
                                 "」はファイルではなくフォルダなどです。このファイルを削除してから、もう一度保存してください。");
  EXPECT_EQ(Rows(v), (Names{"alpha", "Painter"}));
  EXPECT_EQ(testbytes::ReadBytes(AppData()), before);
}

// Types text (ASCII) into whatever has the focus in the frame, key by key.
void TypeKeys(CMorvitListView* v, const char* text) {
  for (const char* c = text; *c; ++c) EXPECT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(QString(QChar(*c)))));
}

TEST_F(MorvitWindow, EveryMenuCommandWorksFromTheMenu) {
  Seed({Program("alpha"), Program("beta")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  const auto selectFirst = [v] {
    QString why;
    EXPECT_TRUE(userway::Click(v->CurrentView()->viewport(), RowRect(v, 0).center(), Qt::LeftButton, {}, &why))
        << why.toStdString();
  };
  bool settingsShown = false;
  const std::vector<userway::CCommandCase> cases = {
      {kCmdOpen, "starts the selected program", selectFirst,
       [&] { return m_starts.size() == 1 && m_starts[0].program == Under("bin/alpha"); }},
      {kCmdRename, "opens the name's editor on the selected row", {},  // still selected
       [v] {
         auto* delegate = dynamic_cast<CAppNameDelegate*>(v->CurrentView()->itemDelegate());
         const bool open = delegate && delegate->OpenEditor() && v->CurrentView()->currentIndex().row() == 0;
         userway::PressKeys(FrameOf(v), QKeySequence(Qt::Key_Escape));
         return open;
       }},
      {kCmdLargeIcons, "shows large icons", {}, [v] { return v->ViewMode() == kModeLargeIcons && Profile("ViewMode") == 1; }},
      {kCmdSmallIcons, "shows small icons", {}, [v] { return v->ViewMode() == kModeSmallIcons && Profile("ViewMode") == 2; }},
      {kCmdList, "shows the list", {}, [v] { return v->ViewMode() == kModeList && Profile("ViewMode") == 3; }},
      {kCmdDetails, "shows the details", {}, [v] { return v->ViewMode() == kModeDetails && Profile("ViewMode") == 4; }},
      {kCmdSettings, "opens the settings dialog",
       [&] {
         WithSettingsDialog([&](CAppSettingsDlg* d) {
           settingsShown = Items(d->RegisteredList()) == Names{"alpha", "beta"};
           QPushButton* cancel = Button(d, QStringLiteral("ｷｬﾝｾﾙ"));
           userway::Click(cancel, cancel->rect().center());
         });
       },
       [&] { return settingsShown; }},
      {kCmdClose, "closes the window", {}, [&] { return m_log.closed == 1; }},
  };
  // Help (F1) has no viewer on this platform: its item stays greyed.
  userway::ExpectCommandsWork(FrameOf(v), cases);
}

TEST_F(MorvitWindow, LargeIconsShowEveryNameWholeUnderItsIcon) {
  // The desktop's own program joins under its entry's name in Japanese.
  MakeProgram(Under("bin/xeyes"));
  WriteFile(Under("home/applications/xeyes.desktop"),
            "[Desktop Entry]\nType=Application\nName=Eyes\nName[ja]=目玉\nExec=xeyes %f\nMimeType=image/png;\n");
  Seed({CAppEntry{0, 0, Utf8ToCp932("表計算ソフトウェア集"), "", MakeProgram(Under("bin/calc")), ""},
        Program("ab"), Program("Quite a long program name")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  EXPECT_EQ(Rows(v), (Names{"ab", "Quite a long program name", "表計算ソフトウェア集", "目玉"}));
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdLargeIcons, &why)) << why.toStdString();
  QListView* icons = v->IconView();
  ASSERT_EQ(v->CurrentView(), icons);
  QApplication::processEvents();
  const QFontMetrics metrics = icons->fontMetrics();
  for (int row = 0; row < v->Model()->rowCount(); ++row) {
    const QModelIndex index = v->Model()->index(row, 0);
    const QString name = index.data().toString();
    const QRect cell = icons->visualRect(index);
    // Below the 32-pixel icon, the name wrapped to the cell's width (less
    // the margins) fits the rest of the cell.
    const QRect text = metrics.boundingRect(QRect(0, 0, cell.width() - 8, 10000),
                                            Qt::TextWordWrap | Qt::TextWrapAnywhere, name);
    EXPECT_LE(text.height(), cell.height() - 32 - 8) << name.toStdString() << " in " << cell.width() << "x"
                                                     << cell.height();
  }
}

// An entry's own icon file in a palette of orange and white, one bit a
// pixel (what `convert -size 400x300 xc:orange` writes), shows orange at
// both icon sizes.
TEST_F(MorvitWindow, APaletteIconFileShowsItsColour) {
  const std::string icon = Under("icons/orange.png");
  WriteFile(icon, testbytes::ReadBytes(std::string(KORV_PICTURE_FIXTURES) + "/orange-1bit-400x300.png"));
  Seed({CAppEntry{0, 0, "orange", Utf8ToCp932(icon), MakeProgram(Under("bin/orange")), ""}});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  for (const UINT mode : {kCmdSmallIcons, kCmdLargeIcons}) {
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), mode, &why)) << why.toStdString();
    QAbstractItemView* view = v->CurrentView();
    QApplication::processEvents();
    const QRect cell = view->visualRect(v->Model()->index(0, 0));
    const QImage painted = view->viewport()->grab(cell).toImage();
    // The icon is 4:3 (32 x 24 or 16 x 12): nearly all of it is orange.
    int orange = 0;
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x) orange += painted.pixelColor(x, y) == QColor(255, 165, 0);
    const int side = view->iconSize().width();
    EXPECT_GE(orange, side * side * 3 / 4 * 9 / 10) << side;
  }
}

// A run-length bitmap of a few bytes declaring 2 x 1,000,000 pixels, each
// of them orange: within every bound of a picture, megabytes when decoded
// whole.
QByteArray TallIconFile() {
  opelixtest::CBmpShape shape;
  shape.bits = 8;
  shape.compression = 1;
  shape.colours = {qRgb(255, 165, 0), qRgb(255, 165, 0)};
  QByteArray bytes = opelixtest::BmpFile(2, 1, shape, [](int, int) { return 0u; });
  // One row of runs, then rows left out (the first colour) up to the end:
  // the runs say one row, the header a million.
  opelixtest::bmpdetail::Put(bytes, 22, 1000000, 4);
  return bytes;
}

// Many entries naming that file, their own or through their program's
// application entry, keep an icon's worth each, and the same icon at that:
// what the launcher holds is bounded by the icons it shows, not by the
// size their file declares nor by how many entries name it.
TEST_F(MorvitWindow, EntriesNamingAGiantIconHoldOnlyIconsWorth) {
  const std::string icon = Under("icons/tall.bmp");
  const QByteArray tall = TallIconFile();
  WriteFile(icon, std::string(tall.constData(), static_cast<size_t>(tall.size())));
  CAppList entries;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "tall" + std::to_string(i);
    entries.push_back(CAppEntry{0, 0, name, Utf8ToCp932(icon), MakeProgram(Under("bin/" + name)), ""});
  }
  MakeProgram(Under("bin/viewer"));
  WriteFile(Under("home/applications/viewer.desktop"), DesktopText("viewer %f", "Icon=" + icon + "\n"));
  entries.push_back(CAppEntry{0, 0, "viewer", "", Under("bin/viewer"), ""});
  Seed(entries);
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdLargeIcons, &why)) << why.toStdString();
  QApplication::processEvents();
  v->CurrentView()->viewport()->grab();  // every icon painted
  ASSERT_GE(v->Model()->rowCount(), 9);
  const int side = v->CurrentView()->iconSize().width();
  qint64 held = 0;
  std::set<qint64> icons;
  for (int row = 0; row < v->Model()->rowCount(); ++row) {
    const QIcon shown = v->Model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    icons.insert(shown.cacheKey());
    const QList<QSize> sizes = shown.availableSizes();
    ASSERT_FALSE(sizes.isEmpty()) << row;
    for (const QSize& size : sizes) {
      EXPECT_LE(size.width(), side) << row;
      EXPECT_LE(size.height(), side) << row;
      held += qint64{size.width()} * size.height() * 4;
    }
    // It is that picture, made small: orange, 1 x 32.
    const QImage image = shown.pixmap(sizes.front()).toImage();
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(255, 165, 0)) << row;
  }
  EXPECT_LE(held, qint64{v->Model()->rowCount()} * side * side * 4);
  EXPECT_EQ(icons.size(), 1u);
}

// Twenty entries, each naming its own copy of a run-length bitmap of a few
// bytes whose runs would paint a picture's whole budget (2 x 33,554,431
// pixels): each is an icon past an icon's bound, shown with the generic
// icon, and the twenty together cost the window at most twenty icons'
// budgets of decoding, not twenty pictures'.
TEST_F(MorvitWindow, TwentyEntriesNamingGiantIconFilesCostAtMostTwentyIconsBudgets) {
  opelixtest::CBmpShape shape;
  shape.bits = 8;
  shape.compression = 1;
  shape.colours = {qRgb(255, 165, 0), qRgb(255, 165, 0)};
  QByteArray giant = opelixtest::BmpFile(2, 1, shape, [](int, int) { return 0u; });
  opelixtest::bmpdetail::Put(giant, 22, 33554431, 4);
  CAppList entries;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "giant" + std::to_string(i);
    const std::string icon = Under("icons/" + name + ".bmp");
    WriteFile(icon, std::string(giant.constData(), static_cast<size_t>(giant.size())));
    entries.push_back(CAppEntry{0, 0, name, Utf8ToCp932(icon), MakeProgram(Under("bin/" + name)), ""});
  }
  // And one naming no icon file: the generic icon the others should show.
  entries.push_back(CAppEntry{0, 0, "plain", "", MakeProgram(Under("bin/plain")), ""});
  Seed(entries);
  const CPictureTally before = PictureTally();
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdLargeIcons, &why)) << why.toStdString();
  QApplication::processEvents();
  v->CurrentView()->viewport()->grab();  // every icon painted
  const CPictureTally after = PictureTally();
  ASSERT_EQ(v->Model()->rowCount(), 21);
  EXPECT_EQ(after.decodes - before.decodes, 20u) << "each file is decoded once";
  EXPECT_LE(after.done - before.done, 20 * MostPictureWork(EPictureKind::Bmp, EPictureBound::Icon));
  const auto shownAs = [v](int row) {
    return v->Model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(32, 32).toImage();
  };
  QImage generic;
  for (int row = 0; row < 21; ++row) {
    if (v->Model()->index(row, 0).data(Qt::DisplayRole).toString() == QStringLiteral("plain")) generic = shownAs(row);
  }
  ASSERT_FALSE(generic.isNull());
  for (int row = 0; row < 21; ++row) EXPECT_EQ(shownAs(row), generic) << row;
}

TEST_F(MorvitWindow, RenamingInEveryViewTakesTheNameWithoutEditorWarnings) {
  Seed({Program("alpha"), Program("beta")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  static QStringList warnings;
  warnings.clear();
  // The views' complaints about editors (the platform's own notes aside).
  const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (m.contains(QStringLiteral("editor"), Qt::CaseInsensitive) || m.contains(QStringLiteral("commitData")) ||
        m.contains(QStringLiteral("editing")))
      warnings << m;
  });
  struct Case {
    unsigned mode;
    const char* name;
  } cases[] = {{kCmdDetails, "zeta"}, {kCmdLargeIcons, "zulu"}, {kCmdList, "zz"}};
  for (const Case& c : cases) {
    QString why;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), c.mode, &why)) << why.toStdString();
    QApplication::processEvents();
    ASSERT_TRUE(userway::Click(v->CurrentView()->viewport(), RowRect(v, 0).center(), Qt::LeftButton, {}, &why))
        << why.toStdString();
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdRename, &why)) << why.toStdString();
    userway::PressKeys(FrameOf(v), QKeySequence::SelectAll);
    TypeKeys(v, c.name);
    userway::PressKeys(FrameOf(v), QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] { return Rows(v).back() == c.name; })) << c.name;
  }
  qInstallMessageHandler(old);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
  v->CloseLauncher();
  EXPECT_NE(testbytes::ReadBytes(AppData()).find("\"zz\""), std::string::npos);
}

TEST_F(MorvitWindow, TheSettingsRefuseToAddAPictureAsAProgram) {
  Seed({Program("alpha")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  const std::string picture = WriteFile(Under("pictures/photo.png"), "\x89PNG\r\n\x1a\n");
  const AppFileChooser oldChooser = SetAppFileChooser([&picture](QWidget*) { return QString::fromStdString(picture); });
  Names registered;
  WithSettingsDialog([&](CAppSettingsDlg* d) {
    QPushButton* add = Button(d, QStringLiteral("追加"));
    QString why;
    EXPECT_TRUE(userway::Click(add, add->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    registered = Items(d->RegisteredList());
    QPushButton* ok = Button(d, QStringLiteral("OK"));
    userway::Click(ok, ok->rect().center());
  });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), kCmdSettings, &why)) << why.toStdString();
  SetAppFileChooser(oldChooser);
  EXPECT_EQ(registered, Names{"alpha"});
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, picture + " は\nﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙではありません。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。");
  EXPECT_EQ(Rows(v), Names{"alpha"});
  v->CloseLauncher();
  EXPECT_EQ(testbytes::ReadBytes(AppData()).find("photo"), std::string::npos);
}

// The host asks the launcher to close while its "cannot run" word is up:
// the box stays until answered, then the window goes.
TEST_F(MorvitWindow, AQueryCloseDuringItsBoxClosesTheWindowAfterTheBox) {
  Seed({Program("edit", kAppRegistered, "")});
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  m_startWorks = false;
  QString why;
  ASSERT_TRUE(userway::Click(v->CurrentView()->viewport(), RowRect(v, 0).center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
  EXPECT_TRUE(userway::WaitedForTheBox(userway::CloseDuringBox(static_cast<QMainWindow*>(v->window()), kCmdOpen,
                                                                userway::HostQueryClose(v->Ostra()))));
  EXPECT_EQ(m_log.closed, 1);
}

// The host asks the launcher to close while a program's menu is up (the
// right button on its row): the menu stays until dismissed, the window with
// it, then the window goes once, and nothing was started or written.
TEST_F(MorvitWindow, AQueryCloseDuringItsMenuClosesTheWindowAfterTheMenu) {
  Seed({Program("edit", kAppRegistered, "")});
  const std::string stored = testbytes::ReadBytes(AppData());
  CMorvitListView* v = Open();
  ASSERT_TRUE(v);
  QString why;
  ASSERT_TRUE(userway::Click(v->CurrentView()->viewport(), RowRect(v, 0).center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
  QWidget* viewport = v->CurrentView()->viewport();
  const QPoint at = RowRect(v, 0).center();
  EXPECT_TRUE(userway::WaitedForTheLoop(userway::CloseDuringMenu(
      v->window(),
      [&] { EXPECT_TRUE(userway::Click(viewport, at, Qt::RightButton, {}, &why)) << why.toStdString(); },
      userway::HostQueryClose(v->Ostra()))));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(m_starts.empty());
  EXPECT_EQ(testbytes::ReadBytes(AppData()), stored);
}

}  // namespace
}  // namespace morvittest
