// Dragging entries out of the schedule list: the target gets the entries'
// ids and a suite CSV file holding them; a cancelled drag leaves no file.
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "TamrelDragOut.h"
#include "TamrelTestHost.h"

#include "TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tamreltest {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TamrelDragOut : public TamrelDb {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    TamrelDb::TearDown();
  }
  // What the fake target saw.
  std::vector<uint32_t> m_ids;
  int32_t m_dropDb = 0;
  std::vector<std::string> m_files;
  std::string m_bytes;

  void RunDragAnswering(uint32_t effect) {
    CPIMDropSource::SetDragRunner([this, effect](CPIMDataObject* data, uint32_t allowed) -> uint32_t {
      EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
      const auto drop = data->Shared();
      EXPECT_TRUE(drop);
      if (!drop) return DROPEFFECT_NONE;
      m_dropDb = drop->m_lDBID;
      const CSelectTips tips = drop->Tips();
      for (int i = 0; i < tips.GetSize(); ++i) m_ids.push_back(tips.GetAt(i));
      m_files = data->Files();
      if (!m_files.empty()) m_bytes = ReadBytes(m_files[0]);
      return effect;
    });
  }
};

TEST_F(TamrelDragOut, ATakenDragHandsTheTargetTheIdsAndTheEntriesAsASuiteCsvFile) {
  const int32_t a = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  const int32_t b = PutDay(CPIMTime(2030, 3, 5, 10, 0, 0), "歯医者");
  RunDragAnswering(DROPEFFECT_MOVE);
  const CSelectTips ids{uint32_t(a), uint32_t(b)};
  EXPECT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, ids, 0), 0);

  EXPECT_EQ(m_dropDb, m_db);
  EXPECT_EQ(m_ids, (std::vector<uint32_t>{uint32_t(a), uint32_t(b)}));
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(m_files[0]).extension(), ".kcf");
  // "会議室" and "歯医者" in Shift-JIS, as the lines carry the memos.
  EXPECT_NE(m_bytes.find("\x89\xef\x8b\x63\x8e\xba"), std::string::npos);
  EXPECT_NE(m_bytes.find("\x8e\x95\x88\xe3\x8e\xd2"), std::string::npos);
  // The file is the target's now, and a move leaves the entries stored.
  EXPECT_TRUE(std::filesystem::exists(m_files[0]));
  EXPECT_TRUE(Exists(a));
  EXPECT_TRUE(Exists(b));
  std::filesystem::remove(m_files[0]);
}

TEST_F(TamrelDragOut, ACancelledDragLeavesNoFileAndNoSelectionStartsNoDrag) {
  const int32_t a = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  RunDragAnswering(DROPEFFECT_NONE);
  EXPECT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, CSelectTips{uint32_t(a)}, 0), 0);
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_NE(m_bytes.find("\x89\xef\x8b\x63\x8e\xba"), std::string::npos);  // it existed during the drag
  EXPECT_FALSE(std::filesystem::exists(m_files[0]));

  m_files.clear();
  EXPECT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, CSelectTips{}, 0), 0);
  EXPECT_TRUE(m_files.empty());
}


// The second half runs in a child process (this program again): a taken
// drag's file outlives the drag, and is gone once the module is.
constexpr const char* kChildReport = "KORV_TAMREL_CHILD_REPORT";

TEST_F(TamrelDragOut, ChildTakesADragAndEnds) {
  const char* report = std::getenv(kChildReport);
  if (!report) GTEST_SKIP() << "run by ATakenDragsFileIsRemovedWhenTheModuleEnds";
  const int32_t a = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  RunDragAnswering(DROPEFFECT_COPY);
  ASSERT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, CSelectTips{uint32_t(a)}, 0), 0);
  ASSERT_EQ(m_files.size(), 1u);
  ASSERT_TRUE(std::filesystem::exists(m_files[0]));  // the target's, while the module lives
  std::ofstream(report) << m_files[0] << "\n" << korvtest::TestDir() << "\n";
}

TEST_F(TamrelDragOut, ATakenDragsFileIsRemovedWhenTheModuleEnds) {
  const std::string report = korvtest::TestDir() + "/child.txt";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildReport, QString::fromStdString(report));
  env.insert("KORV_KEEP_TEST_DIRS", "1");  // only the module may remove the file
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=TamrelDragOut.ChildTakesADragAndEnds")});
  ASSERT_TRUE(child.waitForFinished(60000));
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
  std::ifstream in(report);
  std::string file, childDir;
  ASSERT_TRUE(std::getline(in, file) && std::getline(in, childDir));
  ASSERT_FALSE(file.empty());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file).parent_path()));  // its folder stayed
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(file).parent_path().parent_path(), ec);
  std::filesystem::remove_all(childDir, ec);
}

}  // namespace
}  // namespace tamreltest
