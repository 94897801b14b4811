// A file written piece by piece for the user: the target holds the old
// bytes until the whole new file is committed, and keeps them for good when
// a write fails (a full disk) or the writing is given up; no work file is
// left behind, and the cause of a failure is kept. A name that is a link
// writes the file the link names; a file in a folder where no new file can
// be made is written in place; work files a killed writer left go with the
// next write in their folder, a live writer's never.
#include "ClosedFolder.h"
#include "ReplacingFile.h"

#include "LeftByAKilledSuite.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace {

using korvtest::SetImmutable;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void Make(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Sets or clears a file's or folder's immutable attribute; false when the
// file system or the process's rights do not allow it.
class ReplacingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = korvtest::TestDir() + "/out";
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    m_target = m_folder + "/report.pdf";
    std::ofstream(m_target, std::ios::binary) << "old bytes";
    ASSERT_EQ(::chmod(m_target.c_str(), 0640), 0);
  }
  void TearDown() override { SetReplacingFileRoom(-1); }

  std::string m_folder, m_target;
};

TEST_F(ReplacingFile, TheOldFileStaysUntilTheWholeNewOneIsCommitted) {
  CReplacingFile file(m_target);
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write("new ", 4));
  ASSERT_TRUE(file.Write("bytes", 5));
  EXPECT_EQ(Read(m_target), "old bytes");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Read(m_target), "new bytes");
  struct stat st {};
  ASSERT_EQ(::stat(m_target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's mode
  EXPECT_EQ(Names(m_folder), std::vector<std::string>{"report.pdf"});
}

// A disk that fills up part-way, a writing given up, a folder where the
// file should be: the old file (or none) stays, nothing else is left, and
// the cause is known.
TEST_F(ReplacingFile, AFailedOrAbandonedWritingLeavesTheOldFile) {
  {
    SetReplacingFileRoom(6);
    CReplacingFile file(m_target);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.Write("new ", 4));
    EXPECT_FALSE(file.Write("bytes", 5));
    EXPECT_FALSE(file.Write("more", 4));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENOSPC);
    SetReplacingFileRoom(-1);
  }
  EXPECT_EQ(Read(m_target), "old bytes");
  {
    CReplacingFile file(m_target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new bytes", 9));
  }  // gone without a commit
  EXPECT_EQ(Read(m_target), "old bytes");
  EXPECT_EQ(Names(m_folder), std::vector<std::string>{"report.pdf"});

  const std::string folder = m_folder + "/sub";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  CReplacingFile onFolder(folder);
  EXPECT_FALSE(onFolder.Open());
  EXPECT_EQ(onFolder.Error(), EISDIR);
  CReplacingFile nowhere(m_folder + "/missing/report.pdf");
  EXPECT_FALSE(nowhere.Open());
  EXPECT_EQ(nowhere.Error(), ENOENT);
  EXPECT_EQ(Names(m_folder).size(), 2u);
}

// A name that is a link (relative, absolute, a chain, one to no file yet)
// writes the file the link names; the links stay links, as they were.
TEST_F(ReplacingFile, ANameThatIsALinkWritesTheFileTheLinkNames) {
  const std::string elsewhere = m_folder + "/elsewhere";
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  Make(elsewhere + "/real.csv", "old");
  ASSERT_EQ(::chmod((elsewhere + "/real.csv").c_str(), 0604), 0);
  const struct {
    const char* what;
    std::string link;       // the name written
    std::string target;     // what the link holds
    std::string file;       // the file that must get the bytes
  } rows[] = {
      {"relative", m_folder + "/relative.csv", "elsewhere/real.csv", elsewhere + "/real.csv"},
      {"absolute", m_folder + "/absolute.csv", elsewhere + "/real.csv", elsewhere + "/real.csv"},
      {"a chain", m_folder + "/chain.csv", "relative.csv", elsewhere + "/real.csv"},
      {"to no file yet", m_folder + "/dangling.csv", "elsewhere/new.csv", elsewhere + "/new.csv"},
  };
  for (const auto& r : rows) ASSERT_EQ(::symlink(r.target.c_str(), r.link.c_str()), 0) << r.what;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string bytes = std::string("written through ") + r.what;
    CReplacingFile file(r.link);
    ASSERT_TRUE(file.Open()) << file.Error();
    ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    ASSERT_TRUE(file.Commit()) << file.Error();
    struct stat st {};
    ASSERT_EQ(::lstat(r.link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    char held[256] = {};
    ASSERT_GT(::readlink(r.link.c_str(), held, sizeof held - 1), 0);
    EXPECT_EQ(std::string(held), r.target);
    EXPECT_EQ(Read(r.file), bytes);
    EXPECT_EQ(Read(r.link), bytes);
  }
  struct stat st {};
  ASSERT_EQ(::stat((elsewhere + "/real.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);  // the linked file keeps its mode
  EXPECT_EQ(Names(elsewhere), (std::vector<std::string>{"new.csv", "real.csv"}));

  const std::string loop = m_folder + "/loop.csv";
  ASSERT_EQ(::symlink("loop.csv", loop.c_str()), 0);
  CReplacingFile looped(loop);
  EXPECT_FALSE(looped.Open());
  EXPECT_EQ(looped.Error(), ELOOP);
}

// A folder where no new file can be made. Its permissions do that for a
// user; for root, whom permissions do not bind, the folder's immutable
// attribute does (a root without that right skips).
class ClosedFolder : public ReplacingFile {
 protected:
  void SetUp() override {
    ReplacingFile::SetUp();
    m_closed = m_folder + "/closed";
    ASSERT_EQ(::mkdir(m_closed.c_str(), 0700), 0);
    m_file = m_closed + "/list.csv";
    Make(m_file, "old bytes of the list");
    ASSERT_EQ(::chmod(m_file.c_str(), 0640), 0);
    m_closing = std::make_unique<korvtest::CClosedFolder>(m_closed);
    m_permissionsBind = m_closing->PermissionsBind();
    if (!m_closing->Closed())
      GTEST_SKIP() << "root without the right to make a folder immutable: no folder refuses it a new file";
  }
  void TearDown() override {
    SetImmutable(m_file, false);
    m_closing.reset();
    ReplacingFile::TearDown();
  }

  std::string m_closed, m_file;
  std::unique_ptr<korvtest::CClosedFolder> m_closing;
  bool m_permissionsBind = false;
};

// The file is written in place, whole; a write given up or failing on the
// way leaves the old bytes; nothing new appears in the folder.
TEST_F(ClosedFolder, AWritableFileInIsWrittenInPlace) {
  const ino_t inode = Inode(m_file);
  {
    CReplacingFile file(m_file);
    ASSERT_TRUE(file.Open()) << file.Error();
    EXPECT_TRUE(file.InPlace());
    ASSERT_TRUE(file.Write("new ", 4));
    ASSERT_TRUE(file.Write("list", 4));
    EXPECT_EQ(Read(m_file), "old bytes of the list");  // nothing touched before the commit
    ASSERT_TRUE(file.Commit()) << file.Error();
  }
  EXPECT_EQ(Read(m_file), "new list");  // cut to the new length
  EXPECT_EQ(Inode(m_file), inode);
  struct stat st {};
  ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(m_closed), std::vector<std::string>{"list.csv"});
  {
    CReplacingFile file(m_file);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("never committed", 15));
  }
  {
    SetReplacingFileRoom(3);
    CReplacingFile file(m_file);
    ASSERT_TRUE(file.Open());
    EXPECT_FALSE(file.Write("too long", 8));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), ENOSPC);
  }
  EXPECT_EQ(Read(m_file), "new list");
  EXPECT_EQ(Names(m_closed), std::vector<std::string>{"list.csv"});
  // A new name there cannot be made: said with the folder's error.
  CReplacingFile fresh(m_closed + "/new.csv");
  EXPECT_FALSE(fresh.Open());
  EXPECT_TRUE(fresh.Error() == EACCES || fresh.Error() == EPERM) << fresh.Error();
}

// A file the user may not write (its mode; for root, its immutable
// attribute) in such a folder: refused with the folder's error.
TEST_F(ClosedFolder, AFileTheUserMayNotWriteEitherIsRefusedWithTheFoldersError) {
  if (m_permissionsBind)
    ASSERT_EQ(::chmod(m_file.c_str(), 0440), 0);
  else
    ASSERT_TRUE(SetImmutable(m_file, true));
  CReplacingFile file(m_file);
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(file.Error(), m_permissionsBind ? EACCES : EPERM);
  EXPECT_EQ(Read(m_file), "old bytes of the list");
  EXPECT_EQ(Names(m_closed), std::vector<std::string>{"list.csv"});
}

// What a writer killed mid-write leaves (its work file, no longer locked,
// and its record) goes with the next write in the folder; a live writer's
// work file (held as another suite writing the same name holds it) stays,
// and so do files that only look like work files: the user's own of the
// very form, one the user put in place of a killed writer's, and names of
// another form.
TEST_F(ReplacingFile, AKilledWritersWorkFileGoesWithTheNextWriteALiveOnesStays) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CReplacingFile file(m_target);
    if (file.Open() && file.Write("half of it", 10)) ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> left = Names(m_folder);
  ASSERT_EQ(left.size(), 2u);  // the killed writer's work file and the target
  const std::string killed = left[0] == "report.pdf" ? left[1] : left[0];
  EXPECT_EQ(killed.substr(0, 4), "korv");

  // Another suite writing the same name, stopped half way.
  int ready[2], goOn[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(goOn), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    CReplacingFile file(m_target);
    char c = 0;
    const bool opened = file.Open() && file.Write("the other suite's", 17);
    if (::write(ready[1], opened ? "y" : "n", 1) != 1 || ::read(goOn[0], &c, 1) != 1) ::_exit(2);
    ::_exit(opened && file.Commit() ? 0 : 1);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  std::string liveWork;
  for (const std::string& n : Names(m_folder))
    if (n != "report.pdf" && n != killed) liveWork = n;
  ASSERT_FALSE(liveWork.empty());

  // The user's own files of the form (a download of "korvrecept" cut
  // short), and a killed writer's work file that the user has replaced with
  // a file of their own since (the file system may give it the same inode).
  const struct {
    std::string name, bytes;
  } users[] = {{"korvABC123.part", "mine\n"}, {"korvrecept.part", "half a download"}};
  for (const auto& u : users) Make(m_folder + "/" + u.name, u.bytes);
  const std::string replaced = korvtest::WorkFileLeftByAKilledSuite(m_folder + "/korvXXXXXX.part", 5, "half");
  ASSERT_FALSE(replaced.empty());
  ASSERT_EQ(::unlink(replaced.c_str()), 0);
  Make(replaced, "the user's own since");
  // Names of another form, a folder of the form and another user's file.
  Make(m_folder + "/korvABCDE.part", "five letters");
  Make(m_folder + "/korvABCDEF.part.keep", "longer");
  ASSERT_EQ(::mkdir((m_folder + "/korvFOLDER.part").c_str(), 0700), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    Make(m_folder + "/korvOTHERS.part", "another user's");
    ASSERT_EQ(::chown((m_folder + "/korvOTHERS.part").c_str(), 65534, 65534), 0);
  }

  {
    CReplacingFile next(m_target);
    ASSERT_TRUE(next.Open());
    ASSERT_TRUE(next.Write("next", 4));
    ASSERT_TRUE(next.Commit());
  }
  const std::string replacedName = replaced.substr(replaced.rfind('/') + 1);
  std::vector<std::string> expected = {"korvABC123.part", "korvABCDE.part", "korvABCDEF.part.keep", "korvFOLDER.part",
                                       "korvrecept.part", liveWork, replacedName, "report.pdf"};
  if (root) expected.push_back("korvOTHERS.part");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(m_folder), expected);
  EXPECT_EQ(Read(m_target), "next");
  for (const auto& u : users) EXPECT_EQ(Read(m_folder + "/" + u.name), u.bytes) << u.name;
  EXPECT_EQ(Read(replaced), "the user's own since");
  // The records of what is gone went with it: the live writer's is left.
  const std::string records = korvtest::DataDir() + "/work-files";
  EXPECT_EQ(Names(records).size(), 1u);
  // The other suite goes on: its work file was left to it.
  ASSERT_EQ(::write(goOn[1], "g", 1), 1);
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(m_target), "the other suite's");
  EXPECT_TRUE(Names(records).empty());
  for (int fd : {ready[0], ready[1], goOn[0], goOn[1]}) ::close(fd);
}

}  // namespace
