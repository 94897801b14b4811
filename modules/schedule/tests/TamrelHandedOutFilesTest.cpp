// Files the schedule module handed out stay for their targets while the
// module lives and are gone once it ends.
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "RecordDragOut.h"
#include "TamrelHandedOutFiles.h"
#include "TamrelTestHost.h"

#include "TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tamreltest {
namespace {

// The second half runs in a child process (this program again).
constexpr const char* kChildReport = "KORV_TAMREL_CHILD_REPORT";

class TamrelHandedOut : public TamrelDb {};

TEST_F(TamrelHandedOut, ChildTakesADragAndEnds) {
  const char* report = std::getenv(kChildReport);
  if (!report) GTEST_SKIP() << "run by ATakenDragsFileIsRemovedWhenTheModuleEnds";
  const int32_t a = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  std::string file;
  CPIMDropSource::SetDragRunner([&file](CPIMDataObject* data, uint32_t) -> uint32_t {
    if (!data->Files().empty()) file = data->Files()[0];
    return DROPEFFECT_COPY;
  });
  ASSERT_EQ(DragRecordsOut(nullptr, &m_obj, m_db, CSelectTips{uint32_t(a)}, 0, TamrelHandedOutFiles()), 0);
  CPIMDropSource::SetDragRunner(nullptr);
  ASSERT_FALSE(file.empty());
  ASSERT_TRUE(std::filesystem::exists(file));  // the target's, while the module lives
  std::ofstream(report) << file << "\n" << korvtest::TestDir() << "\n";
}

TEST_F(TamrelHandedOut, ATakenDragsFileIsRemovedWhenTheModuleEnds) {
  const std::string report = korvtest::TestDir() + "/child.txt";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildReport, QString::fromStdString(report));
  env.insert("KORV_KEEP_TEST_DIRS", "1");  // only the module may remove the file
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=TamrelHandedOut.ChildTakesADragAndEnds")});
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
