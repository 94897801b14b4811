/*
 * These tests run CHostMainWindow against the fixture's host and check what a person would see or
 * cause. They find the window's controls by widget type or by button caption, work them, and read
 * the outcome from the host, the parts application, the stored settings or the event lists of test
 * windows. The window takes the host, a database interface that may be null, and the id of the
 * database it starts on. Where the database can be switched, CFakeDatabases stands behind that
 * interface, so no selection dialog appears.
 */
#include "HostFixture.h"

#include "ElidedLabel.h"
#include "HostDatabases.h"
#include "HostMainWindow.h"
#include "HostSettings.h"
#include "JapaneseText.h"
#include "NumberedBox.h"
#include "QuenbyApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Knows two databases, 1 and 2, and lets a test decide how the selection ends. A test that wants a
// successful switch sets selectChoice first, since its default 0 is not one of the ids AllIds
// gives.
class CFakeDatabases : public IHostDatabases {
 public:
  int32_t selectStatus = 0;
  int32_t selectChoice = 0;
  std::string name;  // every database's name when set
  std::vector<int32_t> lastExclude;
  int32_t EnsureDefault(std::string*) override { return 1; }
  int32_t AllIds(std::vector<int32_t>* ids) override {
    *ids = {1, 2};
    return 0;
  }
  // Without a set name, id 2 becomes "db2", which is how the tests tell from the label which
  // database is current. The name is handed over as raw bytes, so a test for non-ASCII names must
  // supply CP932.
  std::string Name(int32_t db) override { return name.empty() ? "db" + std::to_string(db) : name; }
  int32_t Select(const std::vector<int32_t>& exclude, int32_t* chosen, QWidget*) override {
    lastExclude = exclude;
    // A failed or cancelled selection leaves the caller's variable unwritten, so the window must
    // look at the status before it uses the choice.
    if (selectStatus == 0) *chosen = selectChoice;
    return selectStatus;
  }
};

// Compares the whole caption, trailing dots included, and gives null when nothing matches. The
// callers use the result without a check, so a changed caption has to be changed here too.
QPushButton* Button(QWidget& w, const QString& text) {
  for (auto* b : w.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

TEST_F(HostFixture, MainWindowListsTheWindowsItCanOpenAndOpensThem) {
  CHostMainWindow main(*host, nullptr, 3);
  main.show();
  EXPECT_EQ(main.windowTitle(), "Korvastel");
  // Every kind whose module file is there with its entry points, once; the
  // missing module and the one without the entry points (23) are not offered.
  EXPECT_EQ(main.ListedKinds(), (QList<int32_t>{kTestDocKind, kTestListKind, kTestFrmKind, 33,
                                                kBareDocKind, kBareListKind, kBareFrmKind}));
  auto* list = main.findChild<QListWidget*>();
  // Row 1 is the second entry of the list checked above, kTestListKind, and that is the kind the
  // opened window must report. Its database id 3 comes from the main window's constructor.
  list->setCurrentRow(1);
  QTest::mouseClick(Button(main, "開く"), Qt::LeftButton);
  ASSERT_EQ(host->Windows().size(), 1u);
  QWidget* opened = host->Windows().back()->Owner();
  EXPECT_EQ(opened->property("kind").toInt(), kTestListKind);
  EXPECT_EQ(opened->property("dbId").toInt(), 3);
  // A module that opens nothing: box 2003, as a module window shows it.
  std::vector<int> boxes;
  // The replacement captures boxes by reference, so the previous function is put back before the
  // test ends and boxes goes away.
  const auto previous = SetNumberedBoxFunction([&](QWidget*, int n) {
    boxes.push_back(n);
    return 0;
  });
  setenv("KORV_TESTMOD_FAIL", "1", 1);
  // Both failures return 2 but are told in different ways: this one adds 2003 to boxes, the
  // missing module adds one entry to errors. That is why each list ends with exactly one entry.
  EXPECT_EQ(main.OpenListed(kTestDocKind), 2);
  EXPECT_EQ(main.OpenListed(21), 2);  // missing: the host's message, no box
  SetNumberedBoxFunction(previous);
  EXPECT_EQ(boxes, std::vector<int>{2003});
  EXPECT_EQ(errors.size(), 1u);
  // Without the database kit the database cannot be changed.
  EXPECT_FALSE(Button(main, "データベースの切り替え...")->isEnabled());
}

TEST_F(HostFixture, MainWindowSettingsAreAnnouncedToTheWindows) {
  CHostMainWindow main(*host, nullptr, 1);
  QWidget* w = Open(kTestDocKind);
  // click() goes through the same signals as a person's press, clicked included, which
  // setChecked() would not emit.
  main.findChild<QCheckBox*>()->click();
  EXPECT_EQ(host->SecretMode(1), 1);
  auto combos = main.findChildren<QComboBox*>();
  // The combos are told apart only by their order among the window's children: time display first,
  // start of the week second. Swapping them in the window would break the lines below. In both,
  // index 1 is stored as the value 2.
  ASSERT_EQ(combos.size(), 2);
  combos[0]->setCurrentIndex(1);  // 12-hour
  combos[1]->setCurrentIndex(1);  // Monday
  EXPECT_EQ(GetPartsApp()->GetTimeMode(), 2);
  EXPECT_EQ(GetPartsApp()->GetStartDayOfWeek(), 2);
  // One event for each change, in the order the controls were worked: secret mode with its new
  // value, then time mode, then start of the week.
  EXPECT_EQ(Events(w), (QStringList{"8:1", "2:", "3:"}));

  // The bracket is opened by a module's window, yet the main window has to be disabled with the
  // others until the matching call with 1.
  Ostra(w)->ChangeUIState(0);
  EXPECT_FALSE(main.isEnabled());
  Ostra(w)->ChangeUIState(1);
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(HostFixture, MainWindowChangesTheDatabaseThroughTheSelection) {
  CFakeDatabases dbs;
  // Set on database 2 before the main window exists, so the check box must turn from unchecked to
  // checked when the database is switched.
  host->SetSecretMode(2, 1);
  CHostMainWindow main(*host, &dbs, 1);
  auto* secret = main.findChild<QCheckBox*>();
  EXPECT_FALSE(secret->isChecked());
  auto labelText = [&] { return main.findChild<CElidedLabel*>()->FullText(); };
  EXPECT_EQ(labelText(), "db1");

  dbs.selectStatus = 3006;  // cancelled: nothing changes
  QTest::mouseClick(Button(main, "データベースの切り替え..."), Qt::LeftButton);
  EXPECT_EQ(host->CurrentDatabase(), 1);

  dbs.selectStatus = 0;
  dbs.selectChoice = 2;
  QTest::mouseClick(Button(main, "データベースの切り替え..."), Qt::LeftButton);
  EXPECT_EQ(host->CurrentDatabase(), 2);
  EXPECT_EQ(labelText(), "db2");
  EXPECT_TRUE(secret->isChecked());  // the secret mode of that database
  // Checking the box for database 2 must not be written back as the mode of database 1.
  EXPECT_EQ(host->SecretMode(1), 0);
}

TEST_F(HostFixture, ClosingTheMainWindowAsksEveryWindowToClose) {
  auto main = std::make_unique<CHostMainWindow>(*host, nullptr, 1);
  QPointer<QWidget> w = Open(kTestDocKind);
  main->close();
  EXPECT_EQ(Events(w), QStringList{"7:"});
  EXPECT_TRUE(Control(w)->Closed());
}

TEST_F(HostFixture, AWindowKeptWhenTheQuitAsksKeepsTheSuiteAsItWas) {
  auto main = std::make_unique<CHostMainWindow>(*host, nullptr, 1);
  main->show();
  QPointer<QWidget> first = Open(kTestDocKind);
  QPointer<QWidget> kept = Open(kTestListKind);
  ASSERT_TRUE(first && kept);
  kept->setProperty("keeps", true);
  main->close();
  // Every window is asked before any closes: the one asked first stays too.
  EXPECT_TRUE(main->isVisible());
  // The refused quit leaves no event on either window: the "7:" seen in the test above is not sent
  // when one of them keeps.
  for (QWidget* w : {first.data(), kept.data()}) {
    EXPECT_EQ(Events(w), QStringList{});
    EXPECT_FALSE(Control(w)->Closed());
  }

  // A refused quit must leave nothing behind that blocks the next one, so the same main window is
  // closed again.
  kept->setProperty("keeps", false);
  main->close();
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(Control(first)->Closed());
  EXPECT_TRUE(Control(kept)->Closed());
}

namespace {

// Every text the window shows a person, with where it came from.
QStringList ShownTexts(QWidget& w) {
  QStringList texts;
  // isVisibleTo() asks whether a label would show once the window does, so this also works on a
  // window never shown. The elided label is left out because it holds a database name, which need
  // not be Japanese.
  for (auto* l : w.findChildren<QLabel*>())
    if (l->isVisibleTo(&w) && !qobject_cast<CElidedLabel*>(l)) texts << l->text();
  for (auto* b : w.findChildren<QPushButton*>()) texts << b->text();
  for (auto* c : w.findChildren<QCheckBox*>()) texts << c->text();
  for (auto* c : w.findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  for (auto* l : w.findChildren<QListWidget*>())
    for (int i = 0; i < l->count(); ++i) texts << l->item(i)->text();
  return texts;
}

using hosttest::HasJapanese;

}  // namespace

TEST_F(HostFixture, MainWindowSpeaksJapanese) {
  CHostMainWindow main(*host, nullptr, 1);
  const QStringList texts = ShownTexts(main);
  for (const QString& t : texts) EXPECT_TRUE(HasJapanese(t)) << t.toStdString();
  for (const char* expected : {"データベース:", "データベースの切り替え...", "シークレットモード:",
                               "シークレットのデータを表示しない", "時刻の表示:", "24時間制", "12時間制",
                               "週の始まり:", "日曜日", "土曜日", "ウィンドウ:", "開く"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  // With a null database interface there is no name to show, so the label carries this sentence
  // instead.
  EXPECT_EQ(main.findChild<CElidedLabel*>()->FullText(), QString::fromUtf8("なし（データベースを使えません）"));

  // With nothing to open, the window says so.
  CHost bare(CModuleTable{}, KORV_TEST_MODULE_DIR);
  // The host's module table is empty, so the list has no entries. The sentence is found only if
  // its label is not hidden, because ShownTexts skips hidden labels.
  CHostMainWindow empty(bare, nullptr, 1);
  EXPECT_TRUE(ShownTexts(empty).contains(QString::fromUtf8("開けるウィンドウはまだインストールされていません。")));
  EXPECT_FALSE(Button(empty, QString::fromUtf8("開く"))->isEnabled());
}

TEST_F(HostFixture, MainWindowCutsALongDatabaseNameShort) {
  CFakeDatabases dbs;
  dbs.name = "Korvastel";
  // Four bytes make two characters, so the name has 9 + 40 * 4 = 169 bytes and must appear as 9 +
  // 40 * 2 = 89 characters.
  for (int i = 0; i < 40; ++i) dbs.name += "\x93\xFA\x96\x7B";  // 日本, CP932
  CHostMainWindow main(*host, &dbs, 1);
  main.show();
  // The frame and the cut text depend on the real layout, so they are measured only once the
  // window is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  const QRect screen = main.screen()->availableGeometry();
  EXPECT_LE(main.frameGeometry().width(), screen.width());
  EXPECT_LE(main.sizeHint().width(), screen.width());
  auto* label = main.findChild<CElidedLabel*>();
  const QString whole = QStringLiteral("Korvastel") + QString::fromUtf8("日本").repeated(40);
  EXPECT_EQ(label->FullText(), whole);
  EXPECT_EQ(label->toolTip(), whole);  // the whole name stays at hand
  EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
  EXPECT_LT(label->text().size(), whole.size());
}

TEST_F(HostFixture, MainWindowComesBackWhereItWasClosed) {
  const QRect place(40, 50, 520, 430);
  {
    CHostMainWindow first(*host, nullptr, 1);
    first.show();
    // Placed after show(), so that whatever position show() gives the window does not replace this
    // one. Closing then stores it as left, top, width and height.
    first.setGeometry(place);
    first.close();
  }
  const auto stored = HostSettings::ReadMainPlacement();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, (CPlacement{40, 50, 520, 430}));
  CHostMainWindow second(*host, nullptr, 1);
  second.show();
  EXPECT_EQ(second.geometry(), place);

  // A place off every screen (a monitor since removed) is brought back onto one.
  HostSettings::WriteMainPlacement({5000, -4000, 500, 400});
  // The window has to be moved but not resized: it must lie wholly inside the available area and
  // still measure 500 by 400, so the test needs a screen with room for that.
  CHostMainWindow third(*host, nullptr, 1);
  third.show();
  const QRect screen = third.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(third.geometry())) << third.geometry().x() << "," << third.geometry().y();
  EXPECT_EQ(third.geometry().size(), QSize(500, 400));
}
