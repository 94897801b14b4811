// The host's settings when the registry does not take them: behind another
// program stopped in the middle of its settings write (a terminal's Ctrl+Z,
// a debugger), or in a file the suite cannot use. The person's changes that
// could not be stored are told and undone, and the stall the windows' own
// writes meet is told once.
#include "HostFixture.h"

#include "BoxRequest.h"
#include "ChildProcess.h"
#include "CodePage.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostSettings.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "RegistryLockHolder.h"
#include "TestEnv.h"
#include "TestBytes.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WindowKind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QMainWindow>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdlib>
#include <filesystem>

namespace {

// The address list's 表示 → 名刺管理へ, as the module numbers it.
constexpr UINT kCardFileMode = 40094;

class HostSettingsNotStored : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      boxes.push_back(QString::fromStdString(Cp932ToUtf8(r.text)));
      return r.defaultButton;
    });
    Registry::SetReplaceHook([this](Registry::ReplaceStep step) { waits += step == Registry::ReplaceStep::LockBusy; });
    Registry::SetWriteLockWait(std::chrono::milliseconds(20));
  }
  void TearDown() override {
    Registry::SetWriteLockWait(Registry::kWriteLockWait);
    Registry::SetReplaceHook(nullptr);
    SetBoxAnswerer(m_oldAnswerer);
    HostFixture::TearDown();
  }

  // Ticks or unticks the box as the pointer does, on its square.
  static void ClickCheck(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QString why;
    EXPECT_TRUE(userway::Click(box, square.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }
  // The next entry of the combo chosen from the keyboard.
  static void ChooseNext(QWidget& window, QComboBox* combo) {
    combo->setFocus();
    QString why;
    EXPECT_TRUE(userway::PressKeys(&window, QKeySequence(Qt::Key_Down), &why)) << why.toStdString();
  }

  QStringList boxes;
  int waits = 0;

 private:
  BoxAnswerer m_oldAnswerer;
};

TEST_F(HostSettingsNotStored, ChangesNotStoredAreToldAndTheControlsShowWhatIsInForce) {
  CHostMainWindow main(*host, nullptr, 1);
  main.show();
  QWidget* w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  auto* secret = main.findChild<QCheckBox*>();
  const auto combos = main.findChildren<QComboBox*>();
  ASSERT_EQ(combos.size(), 2);
  const std::string before = testbytes::ReadBytes(Registry::FilePath());

  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  struct {
    const char* setting;
    std::function<void()> change;
    std::function<bool()> shownAsBefore;
  } cases[] = {
      {"シークレットモード", [&] { ClickCheck(secret); }, [&] { return !secret->isChecked(); }},
      {"時刻の表示", [&] { ChooseNext(main, combos[0]); }, [&] { return combos[0]->currentData().toInt() == 1; }},
      {"週の始まり", [&] { ChooseNext(main, combos[1]); }, [&] { return combos[1]->currentData().toInt() == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    boxes.clear();
    c.change();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("「") + QString::fromUtf8(c.setting) + QString::fromUtf8("」")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("止まっています"))) << boxes[0].toStdString();
    EXPECT_TRUE(c.shownAsBefore());
  }
  // Only the first write waited; nothing was announced or stored.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Events(w), QStringList{});
  EXPECT_EQ(host->SecretMode(1), 0);
  EXPECT_EQ(GetPartsApp()->GetTimeMode(), 1);
  EXPECT_EQ(GetPartsApp()->GetStartDayOfWeek(), 1);
  EXPECT_EQ(testbytes::ReadBytes(Registry::FilePath()), before);
  // The stall was told with the change: not once more.
  QApplication::processEvents();
  EXPECT_EQ(boxes.size(), 1);

  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
  boxes.clear();
  ClickCheck(secret);
  EXPECT_TRUE(secret->isChecked());
  EXPECT_EQ(host->SecretMode(1), 1);
  EXPECT_EQ(Events(w), QStringList{"8:1"});
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

// A module window's own setting not stored is told by its window, and
// that box names the stall: the host, which tells each stall once, says
// nothing more about it.
TEST_F(HostSettingsNotStored, AModuleSettingNotStoredIsOneBoxForItsStall) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "addresses";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  CHost suite(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  suite.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CHostMainWindow main(suite, nullptr, db);
  main.show();
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(suite.OpenKind(WindowKind_AddressList, params), kHostOpenDone);
  auto* list = qobject_cast<QMainWindow*>(suite.Windows().back()->Owner());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(GetPartsApp()->SetAddressMode(0));

  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(list, kCardFileMode, &why)) << why.toStdString();
  QApplication::processEvents();
  EXPECT_EQ(waits, 1);
  ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("「電話帳/名刺管理」"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("止まっています"))) << boxes[0].toStdString();
  EXPECT_EQ(GetPartsApp()->GetAddressMode(), 0);
  // The windows' own writes behind the same stall go by unsaid.
  list->close();
  QApplication::processEvents();
  EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
}

// A settings file the suite cannot use (a folder by its name): the change
// is told with the reason and undone at once, with no wait.
TEST_F(HostSettingsNotStored, AChangeTheFileCannotTakeIsToldWithItsReason) {
  const std::string folder = korvtest::TestDir() + "/registry.ini";
  std::filesystem::create_directories(folder);
  setenv("KORVASTEL_REGISTRY", folder.c_str(), 1);
  CHostMainWindow main(*host, nullptr, 1);
  main.show();
  QWidget* w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  auto* secret = main.findChild<QCheckBox*>();
  ClickCheck(secret);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("「シークレットモード」"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("通常のファイルではありません"))) << boxes[0].toStdString();
  EXPECT_FALSE(secret->isChecked());
  EXPECT_EQ(Events(w), QStringList{});
  EXPECT_EQ(waits, 0);
}

// The windows' own settings (their places as they close) are written where
// nobody could be asked: the first to meet the stall waits its bound, the
// rest fail at once, and the person is told once.
TEST_F(HostSettingsNotStored, AStallTheClosingWindowsMeetIsToldOnce) {
  CHostMainWindow main(*host, nullptr, 1);
  main.show();
  QWidget* first = Open(kTestDocKind);
  QWidget* second = Open(kTestListKind);
  QWidget* third = Open(kTestFrmKind);
  ASSERT_TRUE(first && second && third);

  korvtest::CChildProcess stopped(korvtest::HoldRegistryWriteLock);
  ASSERT_TRUE(korvtest::StoppedWithTheLock(stopped));
  for (QWidget* w : {first, second, third}) {
    QString why;
    EXPECT_TRUE(userway::CloseWindow(w, &why)) << why.toStdString();
    QApplication::processEvents();
  }
  EXPECT_EQ(waits, 1);
  ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("止まっていて"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QString::fromStdString("「" + Registry::FilePath() + "」"))) << boxes[0].toStdString();

  // The quit's own writes fail at once behind the same holder, unsaid.
  main.close();
  QApplication::processEvents();
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(boxes.size(), 1);
  stopped.Go();
  EXPECT_EQ(stopped.Wait(), 0);
}

}  // namespace
