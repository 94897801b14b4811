// The record of the work files the suite made, and the folder it keeps it
// in: a folder "work-files" that the suite did not make (a user's own, a
// link to one, another account's, one others may write into) is never
// looked into nor written, and the records go to a folder of the suite's
// own; in that folder only the suite's own records count, and a file that
// does not read as a record stays unless it is a record cut short. What a
// killed run left goes at the next start wherever it is, and records of
// folders that are gone go with any sweep.
#include "WorkFileRecords.h"

#include "FileIdentity.h"
#include "LeftByAKilledSuite.h"
#include "ReplacingFile.h"
#include "TestEnv.h"
#include "WorkFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace workrecordstest {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Make(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') files[e->d_name] = Read(folder + "/" + e->d_name);
    ::closedir(d);
  }
  return files;
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Only root can give a file to another account.
bool GiveToAnotherAccount(const std::string& path) {
  return ::geteuid() == 0 && ::lchown(path.c_str(), 65534, 65534) == 0;
}

// A data folder of the test's own, as KORVASTEL_DATA_DIR names it.
std::string UseDataFolder(const std::string& name) {
  const std::string folder = korvtest::TestDir() + "/" + name;
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  ::setenv(korvtest::kDataDirEnv, folder.c_str(), 1);
  return folder;
}

// A killed export's work file in folder, and the next export there.
std::string KilledThenWritten(const std::string& folder) {
  const std::string killed = korvtest::WorkFileLeftByAKilledSuite(folder + "/korvXXXXXX.part", 5, "half");
  CReplacingFile next(folder + "/report.pdf");
  EXPECT_TRUE(next.Open() && next.Write("next", 4) && next.Commit());
  return killed;
}

// A record as the suite writes it, naming path (its true identity).
std::string RecordOf(const std::string& path) {
  const std::optional<CFileIdentity> id = FileIdentityAt(path);
  if (!id || !id->born) return {};
  return "korvastel work file 1\n" + std::to_string(id->device) + " " + std::to_string(id->inode) + " " +
         std::to_string(id->bornSeconds) + " " + std::to_string(id->bornNanoseconds) + "\n" + path + "\n";
}

// The user's files of names the records take (work + six letters or digits).
const std::map<std::string, std::string> kUsersFiles = {
    {"workshop24", "notes of the workshop\n"}, {"workbook01", "PK\x03\x04 a spreadsheet"}, {"work2024AB", ""}};

TEST(WorkFileRecords, AWorkFilesFolderTheSuiteDidNotMakeIsNeverLookedIntoNorWritten) {
  const std::string elsewhere = korvtest::TestDir() + "/Documents";
  const struct Case {
    const char* what;
    bool needsRoot;
    void (*shape)(const std::string& at, const std::string& elsewhere);
  } cases[] = {
      {"the user's own folder", false, [](const std::string& at, const std::string&) { ::mkdir(at.c_str(), 0755); }},
      {"the user's own folder, 0700 and linked", false,
       [](const std::string& at, const std::string& elsewhere) {
         std::filesystem::create_directories(elsewhere + "/work-files");
         ::chmod((elsewhere + "/work-files").c_str(), 0700);
         ::symlink((elsewhere + "/work-files").c_str(), at.c_str());
       }},
      {"a folder others may write into", false,
       [](const std::string& at, const std::string&) {
         ::mkdir(at.c_str(), 0700);
         ::chmod(at.c_str(), 0777);
       }},
      {"another account's folder", true,
       [](const std::string& at, const std::string&) {
         ::mkdir(at.c_str(), 0700);
         GiveToAnotherAccount(at);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // no other account to give it to
    const std::string data = UseDataFolder("data" + std::to_string(++n));
    const std::string at = data + "/work-files";
    std::filesystem::remove_all(elsewhere);
    c.shape(at, elsewhere);
    const std::string users = std::filesystem::canonical(at).string();
    for (const auto& [name, bytes] : kUsersFiles) Make(users + "/" + name, bytes);
    const std::string out = data + "/out";
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);

    const std::string killed = KilledThenWritten(out);
    ASSERT_FALSE(killed.empty());
    EXPECT_FALSE(std::filesystem::exists(killed));  // the records went elsewhere, and still serve
    EXPECT_EQ(WorkFileRecords::RemoveAllStale(), 0);
    EXPECT_EQ(Contents(users), kUsersFiles);
    std::vector<std::string> refused;
    EXPECT_EQ(WorkFileRecords::Folder(&refused), data + "/work-files-2");
    EXPECT_EQ(refused, std::vector<std::string>{at});
    EXPECT_EQ(Mode(data + "/work-files-2"), 0700u);
  }
}

// Records crafted to name a user's file by its true identity: another
// account's, one others may read, a link to one. None is honoured. Files
// that do not read as records stay, but for a maker's record cut short.
TEST(WorkFileRecords, OnlyTheSuitesOwnRecordsCountAndOnlyARecordCutShortIsTakenForOne) {
  const std::string data = UseDataFolder("data");
  const std::optional<std::string> records = WorkFileRecords::Folder();
  ASSERT_TRUE(records);
  const std::string out = data + "/out";
  ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
  const std::string mine = out + "/korvMINE02.part";
  Make(mine, "the user's own download");
  const std::string record = RecordOf(mine);
  if (record.empty()) GTEST_SKIP() << "no birth times here: nothing is recorded";

  Make(*records + "/workOPEN01", record, 0644);
  Make(korvtest::TestDir() + "/crafted", record, 0600);
  ASSERT_EQ(::symlink((korvtest::TestDir() + "/crafted").c_str(), (*records + "/workLINK01").c_str()), 0);
  if (::geteuid() == 0) {
    Make(*records + "/workOTHER1", record, 0600);
    ASSERT_TRUE(GiveToAnotherAccount(*records + "/workOTHER1"));
  }
  for (const auto& [name, bytes] : kUsersFiles) Make(*records + "/" + name, bytes, 0600);
  // What a maker leaves when it dies before its record is whole.
  const std::map<std::string, std::string> cutShort = {
      {"workEMPTY1", ""}, {"workHALF01", "korvastel wo"}, {"workHALF02", "korvastel work file 1\n2049 1234"},
      {"workHALF03", "korvastel work file 1\n2049 1234 5 6\n/home/u/ko"}};
  for (const auto& [name, bytes] : cutShort) Make(*records + "/" + name, bytes, 0600);
  std::map<std::string, std::string> before = Contents(*records);
  // An empty file in the suite's own folder is a record cut short, whoever made it.
  for (const char* gone : {"workEMPTY1", "workHALF01", "workHALF02", "workHALF03", "work2024AB"}) before.erase(gone);

  EXPECT_EQ(WorkFiles::RemoveStale(out, "korv", ".part"), 0);
  EXPECT_EQ(WorkFileRecords::RemoveAllStale(), 0);
  EXPECT_EQ(Read(mine), "the user's own download");
  EXPECT_EQ(Contents(*records), before);
}

// Killed writes in three folders; two of the folders are removed since. A
// write in another folder drops the records of the gone ones; the next
// start removes the work file left in the third, which no write there came
// to remove, and its record.
TEST(WorkFileRecords, AKilledRunsWorkFilesGoAtTheNextStartAndRecordsOfGoneFoldersWithAnySweep) {
  const std::string data = UseDataFolder("data");
  std::vector<std::string> killed;
  for (const char* name : {"/kept", "/gone1", "/gone2", "/other"})
    ASSERT_EQ(::mkdir((data + name).c_str(), 0700), 0);
  for (const char* name : {"/kept", "/gone1", "/gone2"}) {
    killed.push_back(korvtest::WorkFileLeftByAKilledSuite(data + name + "/korvXXXXXX.part", 5, "half"));
    ASSERT_FALSE(killed.back().empty());
  }
  const std::optional<std::string> records = WorkFileRecords::Folder();
  ASSERT_TRUE(records);
  if (Contents(*records).empty()) GTEST_SKIP() << "no birth times here: nothing is recorded";
  ASSERT_EQ(Contents(*records).size(), 3u);
  std::filesystem::remove_all(data + "/gone1");
  std::filesystem::remove_all(data + "/gone2");

  CReplacingFile write(data + "/other/report.pdf");
  ASSERT_TRUE(write.Open() && write.Write("x", 1) && write.Commit());
  EXPECT_EQ(Contents(*records).size(), 1u);
  EXPECT_EQ(Read(killed[0]), "half");

  EXPECT_EQ(WorkFileRecords::RemoveAllStale(), 1);
  EXPECT_FALSE(std::filesystem::exists(killed[0]));
  EXPECT_TRUE(Contents(*records).empty());
}

}  // namespace
}  // namespace workrecordstest
