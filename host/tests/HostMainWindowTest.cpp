#include "HostFixture.h"

#include "HostDatabases.h"
#include "HostMainWindow.h"
#include "HostSettings.h"
#include "NumberedBox.h"
#include "QuenbyApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class CFakeDatabases : public IHostDatabases {
 public:
  int32_t selectStatus = 0;
  int32_t selectChoice = 0;
  std::vector<int32_t> lastExclude;
  int32_t EnsureDefault(std::string*) override { return 1; }
  std::vector<int32_t> AllIds() override { return {1, 2}; }
  std::string Name(int32_t db) override { return "db" + std::to_string(db); }
  int32_t Select(const std::vector<int32_t>& exclude, int32_t* chosen, QWidget*) override {
    lastExclude = exclude;
    if (selectStatus == 0) *chosen = selectChoice;
    return selectStatus;
  }
};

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
  // Every kind whose module file is there, once; the missing module is not offered.
  EXPECT_EQ(main.ListedKinds(), (QList<int32_t>{kTestDocKind, kTestListKind, kTestFrmKind, 33,
                                                kBareDocKind, kBareListKind, kBareFrmKind, 23}));
  auto* list = main.findChild<QListWidget*>();
  list->setCurrentRow(1);
  QTest::mouseClick(Button(main, "Open"), Qt::LeftButton);
  ASSERT_EQ(host->Windows().size(), 1u);
  QWidget* opened = host->Windows().back()->Owner();
  EXPECT_EQ(opened->property("kind").toInt(), kTestListKind);
  EXPECT_EQ(opened->property("dbId").toInt(), 3);
  // A module that opens nothing: box 2003, as a module window shows it.
  std::vector<int> boxes;
  const auto previous = SetNumberedBoxFunction([&](QWidget*, int n) {
    boxes.push_back(n);
    return 0;
  });
  setenv("KORV_TESTMOD_FAIL", "1", 1);
  EXPECT_EQ(main.OpenListed(kTestDocKind), 2);
  EXPECT_EQ(main.OpenListed(21), 2);  // missing: the host's message, no box
  SetNumberedBoxFunction(previous);
  EXPECT_EQ(boxes, std::vector<int>{2003});
  EXPECT_EQ(errors.size(), 1u);
  // Without the database kit the database cannot be changed.
  EXPECT_FALSE(Button(main, "Change database...")->isEnabled());
}

TEST_F(HostFixture, MainWindowSettingsAreAnnouncedToTheWindows) {
  CHostMainWindow main(*host, nullptr, 1);
  QWidget* w = Open(kTestDocKind);
  main.findChild<QCheckBox*>()->click();
  EXPECT_EQ(host->SecretMode(1), 1);
  auto combos = main.findChildren<QComboBox*>();
  ASSERT_EQ(combos.size(), 2);
  combos[0]->setCurrentIndex(1);  // 12-hour
  combos[1]->setCurrentIndex(1);  // Monday
  EXPECT_EQ(GetPartsApp()->GetTimeMode(), 2);
  EXPECT_EQ(GetPartsApp()->GetStartDayOfWeek(), 2);
  EXPECT_EQ(Events(w), (QStringList{"8:1", "2:", "3:"}));

  Ostra(w)->ChangeUIState(0);
  EXPECT_FALSE(main.isEnabled());
  Ostra(w)->ChangeUIState(1);
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(HostFixture, MainWindowChangesTheDatabaseThroughTheSelection) {
  CFakeDatabases dbs;
  host->SetSecretMode(2, 1);
  CHostMainWindow main(*host, &dbs, 1);
  auto* secret = main.findChild<QCheckBox*>();
  EXPECT_FALSE(secret->isChecked());
  auto labelText = [&] {
    for (auto* l : main.findChildren<QLabel*>())
      if (l->text().startsWith("Database:")) return l->text();
    return QString();
  };
  EXPECT_EQ(labelText(), "Database: db1");

  dbs.selectStatus = 3006;  // cancelled: nothing changes
  QTest::mouseClick(Button(main, "Change database..."), Qt::LeftButton);
  EXPECT_EQ(host->CurrentDatabase(), 1);

  dbs.selectStatus = 0;
  dbs.selectChoice = 2;
  QTest::mouseClick(Button(main, "Change database..."), Qt::LeftButton);
  EXPECT_EQ(host->CurrentDatabase(), 2);
  EXPECT_EQ(labelText(), "Database: db2");
  EXPECT_TRUE(secret->isChecked());  // the secret mode of that database
  EXPECT_EQ(host->SecretMode(1), 0);
}

TEST_F(HostFixture, ClosingTheMainWindowAsksEveryWindowToClose) {
  auto main = std::make_unique<CHostMainWindow>(*host, nullptr, 1);
  QPointer<QWidget> w = Open(kTestDocKind);
  main->close();
  EXPECT_EQ(Events(w), QStringList{"7:"});
  EXPECT_TRUE(Control(w)->Closed());
}
