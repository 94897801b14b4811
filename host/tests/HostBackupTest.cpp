// The organizer's full backup and restore, run from the host window as a
// person runs them against the simulated organizer: the main window's
// buttons, the restore's choice of file and the progress box's buttons are
// pressed through the window system; what the organizer holds and what the
// Backup folder holds are read back as bytes.
#include "HostFixture.h"

#include "BackupChooser.h"
#include "BackupDialog.h"
#include "BackupLinkWnd.h"
#include "BackupSteps.h"
#include "FamilyData.h"
#include "HostMainWindow.h"
#include "QlaSim.h"
#include "TruvelProp.h"

#include "BoxRequest.h"
#include "CodePage.h"
#include "Registry.h"
#include "TestBytes.h"
#include "TestEnv.h"
#include "UserWay.h"
#include "WhenModal.h"
#include "WhenShown.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace familydata;
using testbytes::ReadBytes;
using testbytes::WriteBytes;

using namespace backupsteps;

class HostBackup : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    root = korvtest::DataDir() + "/";
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", root));
    SetFamily(4);
    organizer = korvtest::TestDir() + "/organizer.dat";
    setenv("KORVASTEL_ORGANIZER_DATA", organizer.c_str(), 1);
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      boxes.push_back(Cp932ToUtf8(r.text));
      return r.defaultButton;
    });
    m_organizer = std::make_unique<CSimulatedOrganizer>(KORV_TEST_MODULE_DIR);
    main = std::make_unique<CHostMainWindow>(*host, nullptr, 1);
    main->show();
  }
  void TearDown() override {
    CBackupLinkWnd::SetRoomForTest(-1);
    main.reset();
    m_organizer.reset();
    SetBoxAnswerer(m_oldAnswerer);
    unsetenv("KORVASTEL_ORGANIZER_DATA");
    HostFixture::TearDown();
  }
  static void SetFamily(int bupTarget) {
    TRUVELPROP prop;
    GetCommProp(&prop);
    prop.BupTarget = bupTarget;
    ASSERT_EQ(SetCommProp(&prop), 1);
  }

  // What happens to the organizer midway (QlaSim.h), on every line.
  void SimAfter(int blocks, int what, QlaSimReached reached, void* context) {
    m_organizer->After(blocks, what, reached, context);
  }
  // Presses a button of the main window with the pointer; the run it starts
  // ends inside the press, as the press's handler returns.
  void Press(const QString& text) {
    QPushButton* button = nullptr;
    for (auto* b : main->findChildren<QPushButton*>())
      if (b->text() == text) button = b;
    ASSERT_TRUE(button) << text.toStdString();
    QString why;
    EXPECT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }
  // Once the progress box shows its end, what it says is noted and its
  // button (確認) pressed; however long the box works before its end.
  void ConfirmTheEnd() {
    korvtest::WhenShown(
        [] {
          CBackupDialog* box = ProgressBox();
          return static_cast<QWidget*>(box && box->IsFinished() ? box : nullptr);
        },
        [this](QWidget* w) {
          auto* box = static_cast<CBackupDialog*>(w);
          endTitle = box->windowTitle();
          endText = box->ResultText();
          endLabels.clear();
          for (const QLabel* label : box->findChildren<QLabel*>()) endLabels << label->text();
          PressProgressButton();
        },
        10000, [] { return ProgressBox() != nullptr; });
  }
  // When the restore's choice shows: the rows it offers are noted, the row
  // of `name` is chosen with the pointer, `meanwhile` run (what happens to
  // the folder while the list is up) and "リストア" pressed.
  void ChooseWhenAsked(const std::string& name, std::function<void()> meanwhile = {}) {
    korvtest::WhenModal<CBackupChooser>([this, name, meanwhile](CBackupChooser* chooser) {
      auto* list = chooser->findChild<QListWidget*>();
      offered.clear();
      int row = -1;
      for (int i = 0; i < list->count(); ++i) {
        offered << list->item(i)->text();
        if (list->item(i)->text().contains(QString::fromStdString(name))) row = i;
      }
      QString why;
      if (row >= 0) {
        EXPECT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->item(row)).center(), Qt::LeftButton,
                                   {}, &why))
            << why.toStdString();
      }
      if (meanwhile) meanwhile();
      for (auto* b : chooser->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("リストア")) {
          EXPECT_TRUE(userway::Click(b, b->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
        }
      }
    });
  }
  QStringList BackupFiles() const {
    return QDir(QString::fromStdString(root + "Backup")).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
  // A backup through the host; the path of the file it wrote.
  std::string BackUp() {
    const QStringList before = BackupFiles();
    ConfirmTheEnd();
    Press(QStringLiteral("バックアップ..."));
    QStringList after = BackupFiles();
    for (const QString& f : before) after.removeAll(f);
    EXPECT_EQ(after.size(), 1) << after.join(' ').toStdString();
    return after.size() == 1 ? root + "Backup/" + after[0].toStdString() : std::string();
  }

  std::string root, organizer;
  std::vector<std::string> boxes;
  QString endTitle, endText;
  QStringList endLabels;  // every text of the progress box at its end
  QStringList offered;
  std::unique_ptr<CHostMainWindow> main;

 private:
  BoxAnswerer m_oldAnswerer;
  std::unique_ptr<CSimulatedOrganizer> m_organizer;
};

TEST_F(HostBackup, ABackupThenARestoreGiveTheOrganizerEveryRecordBack) {
  const std::string records = PxOrganizer(6, "山田 太郎");
  WriteBytes(organizer, records);
  const std::string file = BackUp();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(QFileInfo(QString::fromStdString(file)).fileName().left(2), QStringLiteral("PX"));
  EXPECT_EQ(ReadBytes(file), records);
  EXPECT_EQ(endTitle, QStringLiteral("全ﾃﾞｰﾀ保存終了"));
  EXPECT_EQ(endText, QStringLiteral("に全ﾃﾞｰﾀ保存ﾌｧｲﾙを作成しました。"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(main->isEnabled());

  // The organizer holds other data now (a reset, a mistake): the restore
  // brings back what the backup kept.
  WriteBytes(organizer, PxOrganizer(2, "別の人"));
  const std::string name = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
  ChooseWhenAsked(name);
  ConfirmTheEnd();
  Press(QStringLiteral("リストア..."));
  ASSERT_EQ(offered.size(), 1);
  EXPECT_TRUE(offered[0].contains(QString::fromStdString(name)));
  EXPECT_EQ(ReadBytes(organizer), records);
  EXPECT_EQ(endTitle, QStringLiteral("全ﾃﾞｰﾀﾘｽﾄｱ終了"));
  EXPECT_EQ(endText, QStringLiteral("に全ﾃﾞｰﾀを戻しました。"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(main->isEnabled());
}

TEST_F(HostBackup, ARunCancelledOrBrokenMidwaySaysSoAndKeepsTheBackupFile) {
  const std::string kept = PxOrganizer(6, "山田 太郎");
  WriteBytes(organizer, kept);
  const std::string earlier = BackUp();
  ASSERT_FALSE(earlier.empty());
  const std::string earlierName = QFileInfo(QString::fromStdString(earlier)).fileName().toStdString();
  const struct {
    const char* what;
    bool restore;
    int how;
    const char* says;
  } rows[] = {
      {"backup cancelled", false, kQlaSimHold, "全データの保存を中止しました。"},
      {"backup, organizer gone", false, kQlaSimGone, "通信が途中で切れました。"},
      {"restore cancelled", true, kQlaSimHold, "携帯情報機器に全データを戻すのを中止しました。"},
      {"restore, organizer gone", true, kQlaSimGone, "通信が途中で切れました。"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string now = PxOrganizer(4, "佐藤 花子");
    WriteBytes(organizer, now);
    boxes.clear();
    // Two blocks go over the line; at the third the organizer goes silent
    // (and the person presses 中止) or is gone.
    struct CMoment {
      bool came = false;
      bool cancel = false;
    } moment{false, r.how == kQlaSimHold};
    SimAfter(2, r.how, [](void* context) {
      auto* m = static_cast<CMoment*>(context);
      m->came = true;
      if (m->cancel) QTimer::singleShot(0, [] { PressProgressButton(); });
    }, &moment);
    if (r.restore) ChooseWhenAsked(earlierName);
    Press(r.restore ? QStringLiteral("リストア...") : QStringLiteral("バックアップ..."));

    EXPECT_TRUE(moment.came);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(r.says), std::string::npos) << boxes[0];
    EXPECT_EQ(BackupFiles(), QStringList{QString::fromStdString(earlierName)});
    EXPECT_EQ(ReadBytes(earlier), kept);
    EXPECT_EQ(ReadBytes(organizer), now);  // a restore that did not end changed nothing
    EXPECT_FALSE(ProgressBox());
    EXPECT_TRUE(main->isEnabled());
  }
}

TEST_F(HostBackup, WhileARunWaitsOnlyItsProgressBoxTakesInput) {
  // The run's waits are loops inside the press: a window that took input
  // meanwhile (a close, a quit, a box of its own) would end them or stack
  // its own loop over them.
  WriteBytes(organizer, PxOrganizer(4, "山田 太郎"));
  QWidget* other = Open(kTestDocKind);
  ASSERT_TRUE(other);
  other->show();
  struct CMoment {
    QWidget* other;
    bool modal = false;
    bool otherActivated = true;
    QString why;
  } moment{other, false, true, {}};
  SimAfter(2, kQlaSimHold, [](void* context) {
    QTimer::singleShot(0, [m = static_cast<CMoment*>(context)] {
      m->modal = ProgressBox() && QApplication::activeModalWidget() == ProgressBox();
      m->otherActivated = userway::Activate(m->other, &m->why);
      PressProgressButton();
    });
  }, &moment);
  Press(QStringLiteral("バックアップ..."));
  EXPECT_TRUE(moment.modal);
  EXPECT_FALSE(moment.otherActivated);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("全データの保存を中止しました。"), std::string::npos) << boxes[0];
  QString why;
  EXPECT_TRUE(userway::Activate(other, &why)) << why.toStdString();
}

TEST_F(HostBackup, ARestoreAtTheOrganizersPaceCanBeCancelledBetweenItems) {
  // The OX family sends an item a second; the progress box stays live
  // between them.
  SetFamily(0);
  const std::string data = OxHeader(3) + OxItem("000", "a") + OxItem("001", "b") + OxItem("002", "c");
  ASSERT_EQ(mkdir((root + "Backup").c_str(), 0700), 0);
  const std::string file = root + "Backup/OX20310801003000.buf";
  WriteBytes(file, data);
  const std::string before = "organizer as it was";
  WriteBytes(organizer, before);
  bool came = false;
  SimAfter(1, kQlaSimTell, [](void* context) {
    *static_cast<bool*>(context) = true;
    QTimer::singleShot(0, [] { PressProgressButton(); });
  }, &came);
  ChooseWhenAsked("OX20310801003000.buf");
  Press(QStringLiteral("リストア..."));
  EXPECT_TRUE(came);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("携帯情報機器に全データを戻すのを中止しました。"), std::string::npos) << boxes[0];
  EXPECT_EQ(ReadBytes(organizer), before);
  EXPECT_EQ(ReadBytes(file), data);
}

// What an interrupted copy or a damaged disk leaves under a backup's name:
// the restore says the file is out of form before anything goes over the
// line, and the organizer keeps its data.
TEST_F(HostBackup, ARestoreOfACutOrDamagedFileSaysSoAndLeavesTheOrganizerAsItWas) {
  WriteBytes(organizer, PxOrganizer(40, "山田 太郎"));
  const std::string good = ReadBytes(BackUp());
  ASSERT_FALSE(good.empty());
  const size_t endOf22 = good.find(" 23\x1F") - Utf8ToCp932("山田 太郎").size() - 1;
  std::string flipped = good;
  flipped[good.find(" 10\x1F") + 2] ^= 0x01;  // a digit of record 10
  std::string ox = OxHeader(20);
  for (int i = 0; i < 20; ++i) {
    char number[4];
    std::snprintf(number, sizeof number, "%03x", i);
    ox += OxItem(number, "record " + std::to_string(i) + "\r\n");
  }
  const struct {
    const char* what;
    int family;
    std::string file;
  } rows[] = {
      {"PX cut within record 23", 4, good.substr(0, endOf22 + 10)},
      {"PX cut after record 22", 4, good.substr(0, endOf22)},
      {"PX record 10 changed", 4, flipped},
      {"OX cut at 700 bytes", 0, ox.substr(0, 700)},
  };
  // A progress box that shows is noted, and closed at its end so that a
  // restore that went through returns.
  bool progressShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&progressShown] {
    CBackupDialog* box = ProgressBox();
    progressShown = progressShown || box;
    if (box && box->IsFinished()) PressProgressButton();
  });
  watch.start(20);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SetFamily(r.family);
    const std::string name = std::string(r.family == 0 ? "OX" : "PX") + "20261201120000.buf";
    WriteBytes(root + "Backup/" + name, r.file);
    const std::string now = PxOrganizer(30, "佐藤 花子");
    WriteBytes(organizer, now);
    boxes.clear();
    progressShown = false;
    ChooseWhenAsked(name);
    Press(QStringLiteral("リストア..."));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("携帯情報機器に全データを戻せませんでした。"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("全データ保存ファイルの中身が、通信設定の機種の形式と合いません"), std::string::npos)
        << boxes[0];
    EXPECT_EQ(ReadBytes(organizer), now);
    EXPECT_EQ(ReadBytes(root + "Backup/" + name), r.file);
    EXPECT_FALSE(progressShown);
    EXPECT_TRUE(main->isEnabled());
    ASSERT_EQ(::unlink((root + "Backup/" + name).c_str()), 0);
  }
}

// Files no backup of the family could have written, chosen as a person
// chooses them: each is refused at once, with nothing over the line, in one
// box that names its cause. A header announcing far more than the file
// holds is read once to the file's end (it was read again for every item
// of it); one whose end mark comes inside it is refused as the backup
// refuses such data; a file larger than any backup is refused by its size
// before it is read. A file that is gone, or no longer a plain file, by the
// time the choice is pressed is said to be so, and one that cannot be read
// is said to be unreadable.
TEST_F(HostBackup, ARestoreRefusesAtOnceAFileNoBackupCouldHaveWritten) {
  SetFamily(0);
  std::string stray = OxHeader(2);
  stray[stray.rfind("TAIL")] = '\x1A';
  stray += OxItem("000", "a") + OxItem("001", "b");
  ASSERT_EQ(mkdir((root + "Backup").c_str(), 0700), 0);
  const std::string name = "OX20300101000000.buf";
  const std::string path = root + "Backup/" + name;
  const std::string notDone = "携帯情報機器に全データを戻せませんでした。\n";
  const std::string outOfForm = notDone +
                                "全データ保存ファイルの中身が、通信設定の機種の形式と合いません"
                                "（途中で切れているか、ほかの機種のファイルです）。";
  const std::string gone = "全データ保存ファイル「" + name +
                           "」が、保存先のフォルダの中の通常のファイルではなくなっています。"
                           "もう一度「リストア...」からファイルを選んでください。";
  const struct {
    const char* what;
    std::string file;
    size_t size;  // a file of this size holding nothing, when file is empty
    std::function<void()> meanwhile;
    std::string says;
    bool notForRoot = false;  // the owner of every file reads it whatever its mode
  } rows[] = {
      {"a header that announces 0xFFFFFF bytes", OxUnfilledHeader(200000), 0, {}, outOfForm},
      {"an end mark inside the header", stray, 0, {}, outOfForm},
      {"another family's backup", PxOrganizer(3, "山田 太郎"), 0, {}, outOfForm},
      {"300 MB, past the family's 256 MiB", "", size_t{300} << 20, {},
       notDone + "選んだ全データ保存ファイルは、通信設定の機種の全データとしては大きすぎます（256 MB を超えています）。\n"
                 "全データ保存ファイルではないファイルが、この名前で置かれていないか確かめてください。"},
      {"removed while the list is up", "x", 0, [&path] { ASSERT_EQ(::unlink(path.c_str()), 0); }, gone},
      {"a folder in its place", "x", 0,
       [&path] {
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
       },
       gone},
      {"unreadable", "x", 0, [&path] { ASSERT_EQ(::chmod(path.c_str(), 0), 0); },
       notDone + "選んだ全データ保存ファイルを読めませんでした。\nファイルの読み取り権限を確かめてください。", true},
  };
  bool progressShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&progressShown] {
    CBackupDialog* box = ProgressBox();
    progressShown = progressShown || box;
    if (box) PressProgressButton();
  });
  watch.start(20);
  for (const auto& r : rows) {
    if (r.notForRoot && geteuid() == 0) continue;
    SCOPED_TRACE(r.what);
    WriteBytes(path, r.file);
    if (r.size > 0) {
      ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(r.size)), 0);
    }
    const std::string now = OxHeader(1) + OxItem("000", "the organizer's own");
    WriteBytes(organizer, now);
    boxes.clear();
    progressShown = false;
    ChooseWhenAsked(name, r.meanwhile);
    Press(QStringLiteral("リストア..."));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], r.says);
    EXPECT_EQ(ReadBytes(organizer), now);
    EXPECT_FALSE(progressShown);
    EXPECT_TRUE(main->isEnabled());
    std::error_code error;
    std::filesystem::remove_all(path, error);
    ASSERT_FALSE(error) << error.message();
  }
}

// A PX organizer whose data passes 64 MiB, as its header's size field
// allows (the form holds up to twice 0xFFFFFFFF bytes and 70): backed up
// and restored whole, as it was before the families had bounds of their
// own.
TEST_F(HostBackup, APxOrganizerOf70MegabytesIsBackedUpAndRestoredWhole) {
  std::string data = "\"PX\",1,\"A\",S 2400000h,x,y\x1A";
  for (int i = 0; data.size() < size_t{70} << 20; ++i) {
    std::string record = "record " + std::to_string(i) + " ";
    record.resize(kPxData, static_cast<char>('a' + i % 26));
    data += PxItem(record);
  }
  data += kPxEnd;
  WriteBytes(organizer, data);
  const std::string file = BackUp();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_TRUE(ReadBytes(file) == data);  // not printed: 70 MB
  WriteBytes(organizer, PxOrganizer(2, "別の人"));
  ChooseWhenAsked(QFileInfo(QString::fromStdString(file)).fileName().toStdString());
  ConfirmTheEnd();
  Press(QStringLiteral("リストア..."));
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_TRUE(ReadBytes(organizer) == data);
  EXPECT_EQ(endTitle, QStringLiteral("全ﾃﾞｰﾀﾘｽﾄｱ終了"));
}

// The serial family's name shows as itself in its boxes, backup and
// restore alike.
TEST_F(HostBackup, TheSerialFamilysNameShowsInItsBoxes) {
  SetFamily(1);
  const std::string data = Utf8ToCp932("山田 太郎\r\n東京都\r\n") + "\x1A";
  WriteBytes(organizer, data);
  const std::string file = BackUp();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(endLabels.contains(QStringLiteral("シリアルからKorvastelへ"))) << endLabels.join('|').toStdString();
  WriteBytes(organizer, "other");
  ChooseWhenAsked(QFileInfo(QString::fromStdString(file)).fileName().toStdString());
  ConfirmTheEnd();
  Press(QStringLiteral("リストア..."));
  EXPECT_EQ(ReadBytes(organizer), data);
  EXPECT_TRUE(endLabels.contains(QStringLiteral("Korvastelからシリアルへ"))) << endLabels.join('|').toStdString();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HostBackup, ARestoreOffersOnlyTheFilesOfTheSetFamily) {
  const std::string records = PxOrganizer(3, "山田 太郎");
  WriteBytes(organizer, records);
  const std::string name = QFileInfo(QString::fromStdString(BackUp())).fileName().toStdString();
  ASSERT_FALSE(name.empty());
  // A small file in the OX form, newer than the backup.
  WriteBytes(root + "Backup/OX20991201120000.buf", OxHeader(1) + OxItem("000", "a"));
  ChooseWhenAsked(name);
  ConfirmTheEnd();
  Press(QStringLiteral("リストア..."));
  EXPECT_EQ(offered.size(), 1);
  EXPECT_TRUE(offered.join(' ').contains(QString::fromStdString(name))) << offered.join(' ').toStdString();
  EXPECT_EQ(ReadBytes(organizer), records);
  EXPECT_TRUE(boxes.empty());

  // A family without backup has no files to offer: it says so at once.
  SetFamily(3);
  Press(QStringLiteral("リストア..."));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("全データの保存と復元に対応していません"), std::string::npos) << boxes[0];
}

TEST_F(HostBackup, ABackupThatCannotBeginSaysWhy) {
  const struct {
    const char* what;
    int bupTarget;
    bool organizer;
    const char* says;
  } rows[] = {
      {"no organizer on the line", 4, false, "携帯情報機器と通信できないか"},
      {"a family without backup", 3, true, "全データの保存と復元に対応していません"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SetFamily(r.bupTarget);
    if (!r.organizer) unsetenv("KORVASTEL_ORGANIZER_DATA");
    boxes.clear();
    Press(QStringLiteral("バックアップ..."));
    setenv("KORVASTEL_ORGANIZER_DATA", organizer.c_str(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("携帯情報機器の全データを保存できませんでした。"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(r.says), std::string::npos) << boxes[0];
    EXPECT_TRUE(BackupFiles().isEmpty());
    EXPECT_FALSE(ProgressBox());
    EXPECT_TRUE(main->isEnabled());
  }
}

// A backup whose file cannot be written, run from the host window as a
// person runs it: the organizer's data comes whole, then one box says why
// the file could not be written (a full disk, a folder it may not write in,
// a file where the folder should be, a data folder that is gone) and that
// no file was made; nothing is left behind under a backup's name or under
// the name it was written under first.
TEST_F(HostBackup, ABackupThatCannotWriteItsFileSaysWhyOnceAndLeavesNoFile) {
  WriteBytes(organizer, PxOrganizer(6, "山田 太郎"));
  const std::string folder = root + "Backup/";
  const std::string notDone = "携帯情報機器の全データを保存できませんでした。\n";
  const std::string none = "\n全データ保存ファイルは作成していません。前に保存したファイルはそのまま残っています。";
  const struct {
    const char* what;
    std::function<void()> prepare;
    long long room;  // the bytes the file has room for; negative: the disk's
    std::string says;
    bool notForRoot = false;  // the owner of every folder writes in it whatever its mode
  } rows[] = {
      {"the disk full midway", [&folder] { ASSERT_EQ(mkdir(folder.c_str(), 0700), 0); }, 100,
       notDone + "保存先「" + folder + "」のディスクに空きがありません。\n"
                 "不要なファイルを削除して空き容量を増やしてから、もう一度お試しください。" + none},
      {"the Backup folder not writable", [&folder] { ASSERT_EQ(mkdir(folder.c_str(), 0500), 0); }, -1,
       notDone + "保存先のフォルダ「" + folder + "」に書き込む権限がありません。\n"
                 "フォルダの書き込み権限を確かめてください。" + none,
       true},
      {"a file in the Backup folder's place", [this] { WriteBytes(root + "Backup", "not a folder"); }, -1,
       notDone + "保存先「" + folder + "」がフォルダではありません（同じ名前のファイルがあります）。\n"
                 "そのファイルを別の場所に移すか名前を変えてから、もう一度お試しください。" + none},
      {"the data folder gone",
       [this] { ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", root + "gone/")); }, -1,
       notDone + "保存先のフォルダ「" + root + "gone/Backup/」を作れません。データフォルダが見つかりません。\n"
                 "データフォルダがあるか（取り外せるディスクなら、つながっているか）確かめてください。" + none},
  };
  // A run that wrote its file after all ends at its end box: closed, so
  // that the press returns and the row fails.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {
    if (CBackupDialog* box = ProgressBox(); box && box->IsFinished()) PressProgressButton();
  });
  watch.start(20);
  for (const auto& r : rows) {
    if (r.notForRoot && geteuid() == 0) continue;
    SCOPED_TRACE(r.what);
    r.prepare();
    CBackupLinkWnd::SetRoomForTest(r.room);
    boxes.clear();
    Press(QStringLiteral("バックアップ..."));
    CBackupLinkWnd::SetRoomForTest(-1);
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", root));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], r.says);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.ends_with(".buf") || name.ends_with(".part")) << entry.path();
    }
    EXPECT_FALSE(ProgressBox());
    EXPECT_TRUE(main->isEnabled());
    std::error_code error;
    std::filesystem::remove_all(root + "Backup", error);
    ASSERT_FALSE(error) << error.message();
  }
}

TEST_F(HostBackup, ARestoreWithoutABackupFileSaysWhereTheyAreLooked) {
  Press(QStringLiteral("リストア..."));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("戻せる全データ保存ファイルがありません"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find(root + "Backup/"), std::string::npos) << boxes[0];
}

}  // namespace
