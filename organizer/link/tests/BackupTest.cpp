// Full backup and restore over the stand-in adapter and its simulated
// organizer: a backup gives back the organizer's data byte for byte, a
// restore puts it back, and every failed write of the file is told.
#include "BackupBlocks.h"
#include "BackupDialog.h"
#include "BackupFiles.h"
#include "BackupLinkWnd.h"
#include "CxBackupReader.h"
#include "FamilyData.h"
#include "InputFile.h"
#include "LinkLibraryFolder.h"
#include "SyndrelEngine.h"
#include "Truvel.h"
#include "TruvelProp.h"

#include "CodePage.h"
#include "Registry.h"
#include "TestEnv.h"
#include "TextBox.h"

#include "ClockScope.h"
#include "LeftByAKilledSuite.h"
#include "WorkFiles.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace familydata;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class Backup : public ::testing::Test {
 protected:
  void SetUp() override {
    root = korvtest::DataDir() + "/";
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", root));
    SetTarget(1);
    organizer = korvtest::TestDir() + "/organizer.dat";
    setenv("KORVASTEL_ORGANIZER_DATA", organizer.c_str(), 1);
    m_oldBox = SetTextBoxFunction([this](QWidget*, const std::string& text, UINT) {
      boxes.push_back(Cp932ToUtf8(text));
      return IDOK;
    });
    // The user confirms the end of a run as soon as it shows.
    m_confirm = new QTimer;
    QObject::connect(m_confirm, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CBackupDialog*>(w); d && d->IsFinished() && d->isVisible()) d->Button()->click();
    });
    m_confirm->start(20);
  }
  void TearDown() override {
    CBackupLinkWnd::SetRoomForTest(-1);
    delete m_confirm;
    SetTextBoxFunction(m_oldBox);
    unsetenv("KORVASTEL_ORGANIZER_DATA");
  }
  static void SetTarget(int bupTarget) {
    TRUVELPROP prop;
    GetCommProp(&prop);
    prop.BupTarget = bupTarget;
    prop.ReceiveMode = 1;  // the serial cable: the "modem" adapter
    ASSERT_EQ(SetCommProp(&prop), 1);
  }
  QStringList BackupFiles() const {
    return QDir(QString::fromStdString(root + "Backup")).entryList({"*.buf"}, QDir::Files);
  }

  // Backs up organizer's data through the adapter; the path of the one
  // backup file, whose name starts with prefix (empty after a failure).
  std::string BackUp(const std::string& data, const char* prefix) {
    WriteFile(organizer, data);
    EXPECT_EQ(::Backup(nullptr), 0);
    const QStringList files = BackupFiles();
    EXPECT_EQ(files.size(), 1);
    if (files.size() != 1) return {};
    EXPECT_TRUE(files[0].startsWith(QLatin1String(prefix))) << files[0].toStdString();
    return root + "Backup/" + files[0].toStdString();
  }
  // Restores a backup file into an emptied organizer.
  void RestoreFrom(const std::string& path) {
    WriteFile(organizer, "");
    const int32_t when = 0;
    EXPECT_EQ(Restore(nullptr, &path, &when), 0);
  }
  // Restores path over an organizer that holds "as it was", with no box of the link's (the caller tells a
  // result): its result, and the bytes of files read on the way in *read.
  int RestoreOverAsItWas(const std::string& path, uint64_t* read = nullptr) {
    WriteFile(organizer, "as it was");
    boxes.clear();
    const int32_t when = 0;
    const uint64_t before = CInputFile::BytesRead();
    const int result = Restore(nullptr, &path, &when);
    if (read) *read = CInputFile::BytesRead() - before;
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    return result;
  }

  std::string root, organizer;
  std::vector<std::string> boxes;
  TextBoxFunction m_oldBox;
  QTimer* m_confirm = nullptr;
};

TEST_F(Backup, ABackupAndItsRestoreGiveBackTheSameData) {
  std::string data;
  for (int i = 0; data.size() < 120000; ++i) data += "line " + std::to_string(i) + "\r\n";
  data += '\x1A';  // more than two blocks of the line
  WriteFile(organizer, data);
  {
    // The file is named from the suite's clock: 2031-08-01 00:30:00 in Japan.
    korvtest::CClockScope clock("JST-9", 1943278200);
    ASSERT_EQ(::Backup(nullptr), 0);
  }
  const QStringList files = BackupFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0], QStringLiteral("CX20310801003000.buf"));
  const std::string path = root + "Backup/" + files[0].toStdString();
  EXPECT_EQ(ReadFile(path), data);
  EXPECT_TRUE(boxes.empty());
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  WriteFile(organizer, "other");
  const int32_t when = 900000000;
  ASSERT_EQ(Restore(nullptr, &path, &when), 0);
  EXPECT_EQ(ReadFile(organizer), data);
}


TEST_F(Backup, ADataFolderWrittenInWindowsFormHoldsTheBackup) {
  // The host writes ROOTDIR as an installer would, with backslashes.
  std::string windows = root;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", windows));
  const std::string data = "line 1\r\nline 2\r\n\x1A";
  const std::string path = BackUp(data, "CX");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ReadFile(path), data);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Backup, APxBackupChecksEveryItemAndItsRestoreSendsThemBack) {
  SetTarget(4);
  std::string data = kPxHeader;
  for (int i = 0; i < 30; ++i) data += PxItem("record " + std::to_string(i) + "\x1F\n");
  data += "\"\"\x1A";
  const std::string path = BackUp(data, "PX");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ReadFile(path), data);
  RestoreFrom(path);
  EXPECT_EQ(ReadFile(organizer), data);
}

TEST_F(Backup, APxItemWhoseCheckDoesNotMatchEndsTheBackupWithNothingWritten) {
  SetTarget(4);
  const struct {
    std::string data;
  } rows[] = {
      {kPxHeader + PxItem("abc") + PxItem("def", true) + "\"\"\x1A"},
      {"\"PX\",1,2,S FFFFh,x\x1A" + PxItem("abc") + "\"\"\x1A"},             // five fields
      {"\"PX\",1,2,S 0h,x,y\x1A" + PxItem(std::string(100, 'a')) + "\"\"\x1A"},  // past the size
      {kPxHeader + PxItem(std::string(40961, 'a')) + "\"\"\x1A"},
  };
  for (const auto& r : rows) {
    WriteFile(organizer, r.data);
    EXPECT_EQ(::Backup(nullptr), -2);
  }
  EXPECT_TRUE(BackupFiles().isEmpty());
}

TEST_F(Backup, ATxBackupPlacesNumberedBlocksAndItsRestoreNumbersThemAgain) {
  SetTarget(2);
  const std::string data = TxData(1536, 1536);
  const std::string path = BackUp(data, "TX");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ReadFile(path), data);
  RestoreFrom(path);
  EXPECT_EQ(ReadFile(organizer), data);
}

TEST_F(Backup, TxBlocksOutsideTheBodyAndShortFilesAreRefused) {
  SetTarget(2);
  WriteFile(organizer, TxData(512, 1024));  // a second block past the body
  EXPECT_EQ(::Backup(nullptr), -2);
  WriteFile(organizer, TxData(1024, 1000));  // a short last block
  EXPECT_EQ(::Backup(nullptr), -2);
  EXPECT_TRUE(BackupFiles().isEmpty());

  const std::string path = korvtest::TestDir() + "/short.buf";
  WriteFile(path, TxData(4096, 1024));  // the file ends before its body
  const int32_t when = 0;
  EXPECT_EQ(Restore(nullptr, &path, &when), -2);
}

TEST_F(Backup, ARestoreOfWholePiecesEndsWithAnEmptyPiece) {
  std::string data(204799, 'x');
  data += '\x1A';
  const std::string path = korvtest::TestDir() + "/whole.buf";
  WriteFile(path, data);
  const int32_t when = 0;
  ASSERT_EQ(Restore(nullptr, &path, &when), 0);
  EXPECT_EQ(ReadFile(organizer), data);
}

// A file the restore cannot take is refused by a result of its own, with
// no box of the link's: the caller tells it once.
TEST_F(Backup, ARestoreOfAFileItCannotTakeAnswersWhyWithoutABox) {
  const std::string folder = korvtest::TestDir() + "/folder.buf";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string large = korvtest::TestDir() + "/large.buf";
  WriteFile(large, "");
  ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(CBackupLinkWnd::FamilyLargest(1) + 1)), 0);
  const struct {
    const char* what;
    std::string path;
    int result;
  } rows[] = {
      {"gone", korvtest::TestDir() + "/none.buf", kBackupFileGone},
      {"a folder", folder, kBackupFileGone},
      {"larger than any backup", large, kBackupFileTooLarge},
  };
  SetTarget(1);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(RestoreOverAsItWas(r.path), r.result);
    EXPECT_EQ(ReadFile(organizer), "as it was");
  }
}

// A PX file is bounded by its own header's size field (twice it and 70 bytes), which the family's bound
// (up to 8 GiB) is far above: a file longer than its header allows, or whose header is out of form, is
// refused from its first bytes, before its body is read; one past the family's bound from its size alone.
// The files are sparse: their length costs no disk, and reading them would cost the bytes counted.
TEST_F(Backup, APxRestoreFileIsRefusedFromItsHeaderBeforeItsBodyIsRead) {
  const std::string header = "\"PX\",1,\"A,\"\"B\",S 0100h,x,\x1F\x1A";  // 2 x 0x100 + 70 = 582 bytes at most
  const std::string whole = header + PxItem("abc") + kPxEnd;
  const auto sparse = [](const std::string& name, const std::string& head, uint64_t length) {
    const std::string path = korvtest::TestDir() + "/" + name;
    WriteFile(path, head);
    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(length)), 0);
    return path;
  };
  const struct {
    const char* what;
    std::string path;
    int result;
    uint64_t mostRead;  // bytes of the file
  } rows[] = {
      {"longer than its header allows", sparse("long.buf", whole, uint64_t{64} << 20), kBackupFileLongerThanItSays,
       kPxLongestHeader},
      {"one byte longer than its header allows", sparse("byte.buf", whole, 583), kBackupFileLongerThanItSays,
       kPxLongestHeader},
      {"a header out of form", sparse("form.buf", "\"PX\",1,2,S 0100h,x\x1A", uint64_t{64} << 20),
       kBackupOutOfForm, kPxLongestHeader},
      {"past the family's bound", sparse("huge.buf", whole, kLargestPxBackup + 1), kBackupFileTooLarge, 0},
      // Read whole (its first bytes twice) and checked.
      {"as long as its header allows", sparse("full.buf", whole, 582), kBackupOutOfForm, 582 + kPxLongestHeader},
      {"a whole backup", sparse("whole.buf", whole, whole.size()), 0, whole.size() + kPxLongestHeader},
  };
  SetTarget(4);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    uint64_t read = 0;
    EXPECT_EQ(RestoreOverAsItWas(r.path, &read), r.result);
    EXPECT_LE(read, r.mostRead);
    EXPECT_EQ(ReadFile(organizer), r.result == 0 ? whole : "as it was");
  }
}

// A backup file that cannot be written ends the run with a result of its
// own and the system's error, with no box of the link's (the caller tells
// it once), and leaves no file behind: none under a backup's name, none
// under its temporary one. Every family ends so, the disk filling midway
// through the file.
TEST_F(Backup, AFileThatCannotBeWrittenAnswersWhyAndLeavesNoFile) {
  const std::string plain = korvtest::TestDir() + "/plain";
  WriteFile(plain, "x");
  const std::string cx = "line 1\r\nline 2\r\n\x1A";
  const struct {
    const char* what;
    int family;
    std::string data;
    std::string rootDir;  // empty: ROOTDIR not set
    long long room;       // the bytes a backup file has room for; negative: the disk's
    int error;
  } rows[] = {
      {"CX, the disk full", 1, cx, root, 10, ENOSPC},
      {"PX, the disk full", 4, kPxHeader + PxItem("abc") + kPxEnd, root, 10, ENOSPC},
      {"OX, the disk full", 0, OxHeader(1) + OxItem("000", "a"), root, 10, ENOSPC},
      {"TX, the disk full", 2, TxData(1024, 1024), root, 1000, ENOSPC},
      {"the suite's folder a file", 1, cx, plain + "/", -1, ENOTDIR},
      {"no suite folder", 1, cx, "", -1, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SetTarget(r.family);
    WriteFile(organizer, r.data);
    if (r.rootDir.empty())
      ASSERT_TRUE(Registry::DeleteValue("Software\\Velto\\KORVSTL", "ROOTDIR"));
    else
      ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", r.rootDir));
    CBackupLinkWnd::SetRoomForTest(r.room);
    boxes.clear();
    int error = -1;
    EXPECT_EQ(::Backup(nullptr, &error), kBackupFileNotWritten);
    CBackupLinkWnd::SetRoomForTest(-1);
    EXPECT_EQ(error, r.error);
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(QDir(QString::fromStdString(root + "Backup")).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
  EXPECT_EQ(ReadFile(plain), "x");
}

TEST_F(Backup, FamiliesThatDoNotExistHereAreRefusedBeforeAnyLine) {
  SetTarget(3);
  EXPECT_EQ(::Backup(nullptr), -15);
  EXPECT_TRUE(boxes.empty());
  CQlaLinkWnd link(nullptr);
  EXPECT_EQ(link.Load(5), -4);
  EXPECT_EQ(link.OpenLine(), -5);
}

TEST_F(Backup, AnOxBackupCountsNumberedItemsAndItsRestoreSendsThemBack) {
  SetTarget(0);
  // A first round broken off by an item out of turn, then a whole round.
  std::string data = OxHeader(11) + OxItem("000", "first") + OxItem("005", "skipped");
  std::string round = OxHeader(11);
  const char* numbers[] = {"  0", "001", "002", "003", "004", "005", "006", "007", "008", "009", "00a"};
  for (const char* n : numbers) round += OxItem(n, std::string("record ") + n + "\r\n");
  data += round;
  const std::string path = BackUp(data, "OX");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ReadFile(path), round);
  EXPECT_TRUE(boxes.empty());

  // Three items, a second apart.
  const std::string small = OxHeader(2) + OxItem("000", "a") + OxItem("001", "b");
  const std::string smallPath = korvtest::TestDir() + "/small.buf";
  WriteFile(smallPath, small);
  RestoreFrom(smallPath);
  EXPECT_EQ(ReadFile(organizer), small);
}

TEST_F(Backup, OxHeadersAreReadFromTheirSizeText) {
  // What the reader makes of one block.
  long items = -1;
  auto read = [&](const std::string& text) {
    COxBackupReader reader(false);
    const CBackupReader::Outcome outcome =
        reader.Take(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    items = reader.HeaderRead() ? reader.Items() : -1;
    return outcome;
  };
  EXPECT_EQ(read(OxHeader(3)), CBackupReader::kGoOn);
  EXPECT_EQ(items, 3);
  EXPECT_EQ(read(OxHeader(1)), CBackupReader::kGoOn);
  EXPECT_EQ(items, 1);
  const std::string header = OxHeader(40);
  EXPECT_EQ(read(header.substr(0, header.size() - 70)), CBackupReader::kGoOn);  // more to come
  EXPECT_EQ(items, -1);
  // Headers that can never become one are refused at once.
  EXPECT_EQ(read("ORVASK\r\n!!!!!!!!rest\x1A"), CBackupReader::kRefused);  // outside the 64
  EXPECT_EQ(read(header + "more"), CBackupReader::kRefused);                // past its size
  EXPECT_EQ(read(std::string(70000, 'x')), CBackupReader::kRefused);        // no first line

  // A header that can never end fails the run instead of filling memory.
  SetTarget(0);
  WriteFile(organizer, header.substr(0, header.size() - 1) + "more\x1A");
  EXPECT_EQ(::Backup(nullptr), -2);
  EXPECT_TRUE(BackupFiles().isEmpty());
}

// The check reads an OX header once, as it comes: a header that announces
// far more than the file holds costs a step or two a byte, whatever its
// length, and is refused when the file ends.
TEST(OxBackupCheck, AHeaderThatNeverFillsCostsStepsInProportionToTheFile) {
  uint64_t steps[2] = {};
  size_t sizes[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string file = OxUnfilledHeader(size_t{20000} << i);
    sizes[i] = file.size();
    EXPECT_FALSE(IsWholeOxBackup(reinterpret_cast<const unsigned char*>(file.data()), file.size(), &steps[i]));
    EXPECT_LE(steps[i], 4 * sizes[i] + 64) << sizes[i];
  }
  // Twice the file, about twice the work.
  EXPECT_GT(steps[1], steps[0] * 18 / 10);
  EXPECT_LT(steps[1], steps[0] * 22 / 10);
}

// What a restore takes is exactly what a backup of the same data writes,
// and what a backup writes a restore takes: each family's data goes through
// the simulated organizer as a backup, and the same bytes as a file through
// the family's check.
TEST_F(Backup, ACheckTakesExactlyWhatItsFamilysBackupWrites) {
  std::string oxStray = OxHeader(2);
  oxStray[oxStray.rfind("TAIL")] = '\x1A';  // an end mark inside the header
  oxStray += OxItem("000", "a") + OxItem("001", "b");
  std::string oxSizeText = OxHeader(2) + OxItem("000", "a") + OxItem("001", "b");
  oxSizeText[oxSizeText.find("\r\n") + 3] = '!';  // outside the 64
  std::string px = kPxHeader;
  for (int i = 0; i < 5; ++i) px += PxItem("record " + std::to_string(i));
  px += kPxEnd;
  // The same backup with its header's size written another way.
  const auto pxSized = [&](const char* size) {
    std::string other = px;
    return other.replace(other.find("S FFFFh"), 7, size);
  };
  const struct {
    const char* what;
    int family;
    std::string data;
    bool whole;
  } rows[] = {
      {"OX whole", 0, OxHeader(2) + OxItem("000", "a") + OxItem("001", "b"), true},
      {"OX an end mark inside the header", 0, oxStray, false},
      {"OX a size text outside the 64", 0, oxSizeText, false},
      {"CX whole", 1, "line 1\r\nline 2\r\n\x1A", true},
      {"CX two texts", 1, "line 1\r\n\x1Aline 2\r\n\x1A", false},
      {"PX whole", 4, px, true},
      // A number is its digits alone, after blanks at most: an item " 0 "
      // was item 0 (a blank after a digit a zero digit), a size "-FFFF"
      // or "0xFFFF" was read as another.
      {"OX items numbered after blanks", 0, OxHeader(2) + OxItem("  0", "a") + OxItem(" 01", "b"), true},
      {"OX an item numbered with a blank after its digit", 0, OxHeader(2) + OxItem(" 0 ", "a") + OxItem("001", "b"),
       false},
      {"PX a size after blanks", 4, pxSized("S   FFFFh"), true},
      {"PX a size with a sign", 4, pxSized("S -FFFFh"), false},
      {"PX a size with 0x", 4, pxSized("S 0xFFFFh"), false},
      {"PX a size without its h", 4, pxSized("S FFFF"), false},
      {"TX whole", 2, TxData(1024, 1024), true},
      {"TX a body of part of a block", 2, TxData(1000, 1000), false},
      {"TX a body of part of a block, its last part not sent", 2, TxData(1000, 512), false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SetTarget(r.family);
    WriteFile(organizer, r.data);
    const int backup = ::Backup(nullptr);
    const QStringList files = BackupFiles();
    const bool written = backup == 0 && files.size() == 1 && ReadFile(root + "Backup/" + files[0].toStdString()) == r.data;
    EXPECT_EQ(written, r.whole) << backup;
    const auto family = CBackupLinkWnd::MakeFamily(r.family, nullptr);
    EXPECT_EQ(family->IsWholeBackup(std::vector<unsigned char>(r.data.begin(), r.data.end())), r.whole);
    // Whatever a backup writes, a restore takes.
    for (const QString& f : files) {
      const std::string kept = ReadFile(root + "Backup/" + f.toStdString());
      EXPECT_TRUE(family->IsWholeBackup(std::vector<unsigned char>(kept.begin(), kept.end()))) << f.toStdString();
    }
    for (const QString& f : files) ASSERT_EQ(::unlink((root + "Backup/" + f.toStdString()).c_str()), 0);
  }
}

// No backup grows past the largest file a restore of its family reads: the
// backup side refuses for its size the block that would pass it. That bound
// is what the family's form holds: a PX text may pass 64 MiB when its
// header's size allows it.
TEST(BackupBound, NoBackupPassesWhatItsFamilysFormHolds) {
  EXPECT_EQ(CBackupLinkWnd::FamilyLargest(2), uint64_t{44} + 0xFFFFFF);
  EXPECT_EQ(CBackupLinkWnd::FamilyLargest(4), uint64_t{2} * 0xFFFFFFFF + 70);
  EXPECT_EQ(CBackupLinkWnd::FamilyLargest(3), 0u);
  const std::vector<unsigned char> block(kBackupBlock, 'x');
  const std::string header = OxHeader(1);
  const auto feed = [&](CBackupReader& reader, uint64_t total) {
    uint64_t taken = 0;
    CBackupReader::Outcome outcome = CBackupReader::kGoOn;
    while (outcome == CBackupReader::kGoOn && taken < total) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), total - taken));
      outcome = reader.Take(block.data(), n);
      taken += n;
    }
    return outcome;
  };
  const uint64_t unsized = CBackupLinkWnd::FamilyLargest(1);
  EXPECT_EQ(CBackupLinkWnd::FamilyLargest(0), unsized);
  CCxBackupReader cx(false);
  EXPECT_EQ(feed(cx, unsized), CBackupReader::kGoOn);
  const unsigned char end = 0x1A;
  EXPECT_EQ(cx.Take(&end, 1), CBackupReader::kTooLarge);
  CCxBackupReader cxWhole(false);
  EXPECT_EQ(feed(cxWhole, unsized - 1), CBackupReader::kGoOn);
  EXPECT_EQ(cxWhole.Take(&end, 1), CBackupReader::kWhole);

  COxBackupReader ox(false);
  ASSERT_EQ(ox.Take(reinterpret_cast<const unsigned char*>(header.data()), header.size()), CBackupReader::kGoOn);
  EXPECT_EQ(feed(ox, unsized), CBackupReader::kTooLarge);  // one long item that never ends

  // 70 MB of PX items under a header whose size allows them.
  CPxBackupReader px(false);
  const std::string pxHeader = "\"PX\",1,\"A\",S 2400000h,x,y\x1A";
  ASSERT_EQ(px.Take(reinterpret_cast<const unsigned char*>(pxHeader.data()), pxHeader.size()), CBackupReader::kGoOn);
  const std::string item = PxItem(std::string(kPxData, 'p'));
  uint64_t taken = pxHeader.size();
  CBackupReader::Outcome outcome = CBackupReader::kGoOn;
  while (outcome == CBackupReader::kGoOn && taken < uint64_t{70} << 20) {
    outcome = px.Take(reinterpret_cast<const unsigned char*>(item.data()), item.size());
    taken += item.size();
  }
  EXPECT_EQ(outcome, CBackupReader::kGoOn);
  EXPECT_EQ(px.Take(reinterpret_cast<const unsigned char*>(kPxEnd.data()), kPxEnd.size()), CBackupReader::kWhole);
}

// A file cut short (an interrupted copy), damaged, of another family or
// with more behind its end is refused before the line opens: the organizer
// keeps what it held, the file stays as it is.
TEST_F(Backup, ARestoreRefusesAFileOutOfItsFamilysFormAndLeavesTheOrganizerAsItWas) {
  std::string ox = OxHeader(20);
  for (int i = 0; i < 20; ++i) {
    char number[4];
    std::snprintf(number, sizeof number, "%03x", i);
    ox += OxItem(number, "record " + std::to_string(i) + "\r\n");
  }
  std::string px = kPxHeader;
  size_t tenth = 0;
  for (int i = 1; i <= 40; ++i) {
    if (i == 10) tenth = px.size() + 3;
    px += PxItem("record " + std::to_string(i) + "\x1F\n");
  }
  const size_t pxEndOf22 = px.find("record 23") - 1;
  px += kPxEnd;
  std::string pxFlipped = px;
  pxFlipped[tenth] ^= 0x01;
  std::string oxOutOfTurn = ox;
  oxOutOfTurn.replace(oxOutOfTurn.find("-005"), 4, "-006");
  const std::string cx = "line 1\r\nline 2\r\n\x1A";
  const std::string tx = TxData(1024, 1024);
  std::string txNoRecord = tx;
  txNoRecord[28] = 'X';

  const struct {
    const char* what;
    int family;
    std::string file;
  } rows[] = {
      {"OX cut within an item", 0, ox.substr(0, ox.size() / 2)},
      {"OX cut at an item's end", 0, ox.substr(0, ox.size() - OxItem("013", "record 19\r\n").size())},
      {"OX header only", 0, OxHeader(20)},
      {"OX item out of turn", 0, oxOutOfTurn},
      {"OX more after the last item", 0, ox + OxItem("014", "x")},
      {"PX cut within an item", 4, px.substr(0, pxEndOf22 + 10)},
      {"PX cut at an item's end", 4, px.substr(0, pxEndOf22)},
      {"PX a byte of record 10 changed", 4, pxFlipped},
      {"PX more after the end item", 4, px + PxItem("record 41")},
      {"PX holding an OX file", 4, OxHeader(1) + OxItem("000", "a")},
      {"CX cut", 1, cx.substr(0, cx.size() - 1)},
      {"CX empty", 1, ""},
      {"TX short of its body", 2, tx.substr(0, tx.size() - 1)},
      {"TX longer than its body", 2, tx + "x"},
      {"TX without its record", 2, txNoRecord},
  };
  const std::string path = korvtest::TestDir() + "/chosen.buf";
  const std::string before = "the organizer's data as it was";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SetTarget(r.family);
    WriteFile(path, r.file);
    WriteFile(organizer, before);
    const int32_t when = 0;
    EXPECT_EQ(Restore(nullptr, &path, &when), kBackupOutOfForm);
    EXPECT_EQ(ReadFile(organizer), before);
    EXPECT_EQ(ReadFile(path), r.file);
  }
  // The same files whole go over (an OX file of twenty items would take
  // twenty seconds at the organizer's pace; its whole restore is below).
  const struct {
    int family;
    const std::string& file;
  } whole[] = {{4, px}, {1, cx}, {2, tx}};
  for (const auto& w : whole) {
    SCOPED_TRACE(w.family);
    SetTarget(w.family);
    WriteFile(path, w.file);
    RestoreFrom(path);
    EXPECT_EQ(ReadFile(organizer), w.file);
  }
}

// Two suites backing up in the same second: the other suite's file, named
// while this one's was being written, is kept, and this one takes the next
// name.
TEST_F(Backup, ABackupNeverReplacesAFileOfTheSameSecond) {
  const std::string data = "line 1\r\nline 2\r\n\x1A";
  WriteFile(organizer, data);
  const std::string other = root + "Backup/CX20310801003000.buf";
  CBackupLinkWnd::SetBeforeNamingHook([&] { WriteFile(other, "the other suite's backup\x1A"); });
  {
    korvtest::CClockScope clock("JST-9", 1943278200);
    EXPECT_EQ(::Backup(nullptr), 0);
  }
  CBackupLinkWnd::SetBeforeNamingHook(nullptr);
  EXPECT_EQ(BackupFiles(), (QStringList{"CX20310801003000.buf", "CX203108010030000.buf"}));
  EXPECT_EQ(ReadFile(other), "the other suite's backup\x1A");
  EXPECT_EQ(ReadFile(root + "Backup/CX203108010030000.buf"), data);
  EXPECT_TRUE(boxes.empty());
  // Nothing of the write is left beside them.
  EXPECT_EQ(QDir(QString::fromStdString(root + "Backup")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// What a backup killed before it named its file leaves (its work file,
// held by nobody, and the record of it) goes with the next backup,
// whichever family left it; a running backup's (another suite's, which
// holds it) stays, and so does a file that only has a work file's name.
TEST_F(Backup, AKilledBackupsWorkFileGoesWithTheNextBackupARunningOnesStays) {
  ASSERT_EQ(::mkdir((root + "Backup").c_str(), 0700), 0);
  const std::string killedCx = korvtest::WorkFileLeftByAKilledSuite(root + "Backup/CXXXXXXX.part", 5, "half a backup");
  const std::string killedPx = korvtest::WorkFileLeftByAKilledSuite(root + "Backup/PXXXXXXX.part", 5, "half a backup");
  ASSERT_FALSE(killedCx.empty() || killedPx.empty());
  std::string running = root + "Backup/OXXXXXXX.part";
  const int held = WorkFiles::Make(running, 5);
  ASSERT_GE(held, 0);
  const std::string notOurs = root + "Backup/CXnotours.part", usersOwn = root + "Backup/CXmyfile.part";
  for (const std::string& f : {notOurs, usersOwn}) WriteFile(f, "the user's");
  const std::string data = "line 1\r\nline 2\r\n\x1A";
  WriteFile(organizer, data);
  EXPECT_EQ(::Backup(nullptr), 0);
  QStringList left = QDir(QString::fromStdString(root + "Backup")).entryList(QDir::Files | QDir::Hidden);
  ASSERT_EQ(left.size(), 4) << left.join(' ').toStdString();
  EXPECT_TRUE(left.contains(QString::fromStdString(running.substr(running.rfind('/') + 1))));
  EXPECT_TRUE(left.contains("CXnotours.part"));
  EXPECT_TRUE(left.contains("CXmyfile.part"));
  EXPECT_TRUE(left[0].endsWith(".buf"));
  ::unlink(running.c_str());
  WorkFiles::Release(held);
}

// The adapter libraries not in the suite's own library folder are found
// beside the engine, as the engine's set-up names it (its "Path1"): a
// backup goes through; without that set-up it cannot find them.
TEST_F(Backup, TheAdaptersAreFoundWhereTheEnginesSetUpSaysItIs) {
  const std::string empty = korvtest::TestDir() + "/no-libraries/";
  ASSERT_EQ(::mkdir(empty.c_str(), 0700), 0);
  SetSuiteLibraryFolderForTest(empty);
  const std::string data = "line 1\r\nline 2\r\n\x1A";
  WriteFile(organizer, data);
  EXPECT_EQ(::Backup(nullptr), kBackupNoLibrary);
  CSyndrelEngine::Options options;
  options.socketPath = korvtest::TestDir() + "/syd.sock";
  CSyndrelEngine engine(options);
  ASSERT_TRUE(engine.Start());
  engine.Stop();
  const int result = ::Backup(nullptr);
  SetSuiteLibraryFolderForTest("");
  ASSERT_EQ(result, 0);
  const QStringList files = BackupFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(ReadFile(root + "Backup/" + files[0].toStdString()), data);
}

TEST(BackupNames, ANameCarriesTheMomentAndANumberAndTheDialogUsesTheTwelveHourDial) {
  const std::string folder = korvtest::TestDir() + "/";
  std::tm t{};
  t.tm_year = 98;
  t.tm_mon = 6;
  t.tm_mday = 3;
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  const std::time_t when = mktime(&t);
  EXPECT_EQ(CBackupLinkWnd::BackupFileName(folder, "CX", when), folder + "CX19980703140509.buf");
  EXPECT_EQ(CBackupLinkWnd::BackupFileName(folder, "CX", when, 0), folder + "CX199807031405090.buf");

  t.tm_hour = 13;
  t.tm_min = 7;
  EXPECT_EQ(CBackupDialog::FormatTime(mktime(&t)), QStringLiteral("1998年 7月 3日午後 1時 7分"));
  t.tm_hour = 12;
  EXPECT_EQ(CBackupDialog::FormatTime(mktime(&t)), QStringLiteral("1998年 7月 3日午後 0時 7分"));
}

TEST(BackupFiles, OnlyPlainBackupFilesOfTheFolderAndTheFamilyAreListedAndTaken) {
  const std::string folder = korvtest::TestDir() + "/Backup/";
  const std::string outside = korvtest::TestDir() + "/outside.buf";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  WriteFile(outside, "secret");
  WriteFile(folder + "PX20310801003000.buf", "new");
  WriteFile(folder + "CX199807031405090.buf", "old");
  WriteFile(folder + "OX20310801003000.buf", "another family");
  WriteFile(folder + "CXA20310801003000.buf", "another family");
  WriteFile(folder + "CX20310801003000.buf.part", "half written");
  WriteFile(folder + "notes.txt", "x");
  ASSERT_EQ(mkdir((folder + "dir.buf").c_str(), 0700), 0);
  ASSERT_EQ(symlink(outside.c_str(), (folder + "TX20400101000000.buf").c_str()), 0);
  ASSERT_EQ(symlink("../outside.buf", (folder + "up.buf").c_str()), 0);

  WriteFile(folder + "CX20310801003000.buf", "new");

  const std::vector<CBackupFile> files = ListBackupFiles(folder, "CX");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "CX20310801003000.buf");  // newest first
  EXPECT_EQ(files[0].when, 1943278200);              // 2031-08-01 00:30:00 in Japan
  EXPECT_EQ(files[1].name, "CX199807031405090.buf");
  const std::vector<CBackupFile> px = ListBackupFiles(folder, "PX");
  ASSERT_EQ(px.size(), 1u);
  EXPECT_EQ(px[0].name, "PX20310801003000.buf");
  EXPECT_TRUE(ListBackupFiles(folder, "TX").empty());  // its one name is a link out of the folder
  EXPECT_TRUE(ListBackupFiles(folder, "").empty());

  const struct {
    const char* name;
    bool taken;
  } rows[] = {
      {"PX20310801003000.buf", true},
      {"../outside.buf", false},
      {"Backup/../../outside.buf", false},
      {"/etc/passwd.buf", false},
      {"TX20400101000000.buf", false},  // a link out of the folder
      {"up.buf", false},
      {"dir.buf", false},
      {"notes.txt", false},
      {"CX20310801003000.buf.part", false},
      {"missing.buf", false},
      {"", false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(BackupFilePath(folder, r.name), r.taken ? folder + r.name : std::string()) << r.name;
}

TEST(BackupFiles, TheMomentOfABackupComesFromItsName) {
  const struct {
    const char* name;
    bool read;
    std::time_t when;
  } rows[] = {
      {"PX20310801003000.buf", true, 1943278200},
      {"OX199807031405090.buf", true, 899442309},  // a name taken before: numbered
      {"CX19980703140509.buf", true, 899442309},
      {"20310801003000.buf", false, 0},  // no family letters
      {"PX2031080100300.buf", false, 0},
      {"PX20311301003000.buf", false, 0},
      {"PX2031080100300a.buf", false, 0},
      {"PX20310801003000.txt", false, 0},
  };
  for (const auto& r : rows) {
    std::time_t when = 0;
    EXPECT_EQ(BackupTimeOfName(r.name, &when), r.read) << r.name;
    if (r.read) {
      EXPECT_EQ(when, r.when) << r.name;
    }
  }
}

}  // namespace
