// The suite CSV writer: golden texts of a fixture database in every output
// form, the byte limits, secret records, links and the placement errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <QProcess>
#include <QProcessEnvironment>

#include "KcfFixtureDb.h"
#include "Kcf3To4.h"
#include "KcfTables.h"
#include "Registry.h"
#include "KcfWriter.h"
#include "LeftByAKilledSuite.h"
#include "PelmarConv.h"
#include "SuiteFolder.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TruvelProp.h"

using namespace kcftest;
namespace fs = std::filesystem;

namespace {

// Writes ids line by line in form target; the text, or the first error's
// code as "error N".
std::string WriteText(CULDAObj& obj, int32_t db, const CSelectTips& ids, int target, int hideSecret = 0,
                      int withPictures = 1, std::vector<int32_t>* written = nullptr) {
  TRUVELPROP settings;
  settings.Target = target;
  CPelmarConv conv;
  int lines = -1;
  int rc = conv.SetWriteCSVLineInfo(nullptr, &obj, &settings, db, ids, &lines, hideSecret, withPictures);
  if (rc != 0) return "error " + std::to_string(rc);
  conv.GetLineWriter()->SetWriteTime(T(2024, 12, 24, 20, 30, 0));
  for (int i = 0; i < lines; ++i) {
    int32_t id = -1;
    rc = conv.WriteCSVLineToBuffer(&id);
    if (rc != 0) return "error " + std::to_string(rc);
    if (written) written->push_back(id);
  }
  EXPECT_EQ(conv.WriteCSVLineToBuffer(nullptr), PELMAR_ERR_SELECT);  // nothing left
  const char* text = conv.GetCSVDataBuffer();
  return text ? std::string(text) : std::string();
}

// Compares with a checked-in golden file; KORV_WRITE_GOLDEN=1 writes it.
void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = DataPath(name);
  if (std::getenv("KORV_WRITE_GOLDEN")) WriteBytes(path, text);
  ASSERT_TRUE(fs::exists(path)) << name;
  const std::string golden = ReadBytes(path);
  if (text != golden) {
    WriteBytes(korvtest::TestDir() + "/" + name, text);
    FAIL() << name << " differs; the text written is in " << korvtest::TestDir();
  }
}

}  // namespace

class KcfWriterTest : public KcfDb {};

TEST_F(KcfWriterTest, GoldenTextsInEveryOutputForm) {
  FillFixture();
  FillPlan();
  const int32_t doc = PutDocument("report.doc", std::string("DOC\0body\r\n", 10));
  CSelectTips basic = Basic();
  ExpectGolden(WriteText(m_obj, m_db, basic, 0), "writer_form0.kcf");
  ExpectGolden(WriteText(m_obj, m_db, basic, 2), "writer_form2.kcf");
  ExpectGolden(WriteText(m_obj, m_db, basic, 4), "writer_form4.kcf");
  CSelectTips withDoc = basic;
  withDoc.Add(uint32_t(doc));
  ExpectGolden(WriteText(m_obj, m_db, withDoc, 1), "writer_form1.kcf");
  // Form 3: the action comes in through the schedule's link even when it
  // is not selected; the plan carries its detail plan and milestone.
  CSelectTips form3 = withDoc;
  form3.UnSelectTipID(m_action);
  form3.Add(uint32_t(m_plan));
  ExpectGolden(WriteText(m_obj, m_db, form3, 3), "writer_form3.kcf");
}

TEST_F(KcfWriterTest, PlansOutsideForm3AndDocumentsInForms024CannotBePlaced) {
  FillFixture();
  FillPlan();
  const int32_t doc = PutDocument("a.doc", "x");
  for (int target : {0, 1, 2, 4})
    EXPECT_EQ(WriteText(m_obj, m_db, CSelectTips{uint32_t(m_plan)}, target), "error -2") << target;
  for (int target : {0, 2, 4})
    EXPECT_EQ(WriteText(m_obj, m_db, CSelectTips{uint32_t(doc)}, target), "error -2") << target;
  EXPECT_EQ(WriteText(m_obj, m_db, CSelectTips{0x7FFFFFF0u}, 3), "error -2");
}

TEST_F(KcfWriterTest, ASecretRecordIsAStepThatWritesNothing) {
  FillFixture();
  std::vector<int32_t> written;
  const std::string text = WriteText(m_obj, m_db, CSelectTips{uint32_t(m_memo), uint32_t(m_action)}, 3, 1, 1, &written);
  // The memo is secret: its box still counts it, but no line is written.
  EXPECT_EQ(written, (std::vector<int32_t>{0, m_action}));
  EXPECT_NE(text.find("\"M\",\"0D\",\"Korvastelv3.0\",\"0001\"\r\n\"T\""), std::string::npos);
  EXPECT_EQ(text.find(Sj("牛乳")), std::string::npos);
  const std::string shown = WriteText(m_obj, m_db, CSelectTips{uint32_t(m_memo)}, 3, 0);
  EXPECT_NE(shown.find(Sj("牛乳")), std::string::npos);
}

TEST_F(KcfWriterTest, Form0LeavesPeriodSchedulesOutButCountsThem) {
  FillFixture();
  std::vector<int32_t> written;
  const std::string text =
      WriteText(m_obj, m_db, CSelectTips{uint32_t(m_day), uint32_t(m_period)}, 0, 0, 1, &written);
  EXPECT_EQ(written, (std::vector<int32_t>{m_day, 0}));
  // Two boxes: the second has its heading group with count 1 and no record.
  const size_t second = text.find("\"0001\"", text.find("\"0001\"") + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("\"D\"", second), std::string::npos);
  EXPECT_EQ(text.back(), '\x1A');
}

TEST_F(KcfWriterTest, AddressTextLimitCutsAtTheLimitAndEmptiesTheRest) {
  EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_ADDRESS));
  Common("");
  EXPECT_TRUE(m_obj.SetName(std::string(900, 'N')));
  // 200 bytes of double-byte text: the cut at 100 keeps 50 characters.
  std::string reading;
  for (int i = 0; i < 100; ++i) reading += Sj("ア");
  EXPECT_TRUE(m_obj.SetNameYomi(reading));
  EXPECT_TRUE(m_obj.SetPersonalTel("0312345678"));
  const int32_t id = Store(FUKURO_ADDRESS);
  const std::string text = WriteText(m_obj, m_db, CSelectTips{uint32_t(id)}, 2);
  const size_t line = text.find("\"D\"");
  ASSERT_NE(line, std::string::npos);
  const std::string expected = "\"D\",\" \",\"" + std::string(900, 'N') + "\",\"" + reading.substr(0, 100) + "\"" +
                               std::string(KcfLayout(15).size() - 3, ',') + "\r\n";
  EXPECT_EQ(text.substr(line, expected.size()), expected);
}

TEST_F(KcfWriterTest, Form2CutsAPeriodMemoBeforeADoubleByteCharacter) {
  FillFixture();
  const std::string text = WriteText(m_obj, m_db, CSelectTips{uint32_t(m_period)}, 2);
  // 19 single bytes, then a double-byte character that would cross byte 20.
  EXPECT_NE(text.find(",\"ABCDEFGHIJKLMNOPQRS\"\r\n"), std::string::npos) << text;
}

TEST_F(KcfWriterTest, WholeTextAndTemporaryFile) {
  FillFixture();
  TRUVELPROP settings;
  settings.Target = 3;
  CPelmarConv conv;
  EXPECT_EQ(conv.WriteCSVLineToBuffer(nullptr), PELMAR_ERR_MEMORY);  // not prepared
  EXPECT_EQ(conv.StopWriteCSVLineToBuffer(), PELMAR_ERR_MEMORY);
  std::string path;
  ASSERT_EQ(conv.WriteCSVDataToTempFile(nullptr, &m_obj, &settings, m_db, Basic(), path, 0), 0);
  EXPECT_EQ(conv.GetTextBuffer()->GetLength(), 0u);  // released
  const std::string file = ReadBytes(path);
  EXPECT_EQ(file, WriteText(m_obj, m_db, Basic(), 3));
  EXPECT_EQ(path.substr(path.size() - 4), ".kcf");
  EXPECT_TRUE(TempFiles::Remove(path));
  std::string none;
  EXPECT_EQ(conv.WriteCSVDataToTempFile(nullptr, &m_obj, &settings, m_db, CSelectTips{0x7FFFFFF0u}, none, 0), -2);
  EXPECT_TRUE(none.empty());
}

// A running suite's drag file, and another suite starting meanwhile, whose
// start-up sweeps what earlier runs left in the user's temporary folder:
// the sweep leaves the file the running suite holds (a drop target reads it
// after the drag) and removes what no running suite holds, the running
// suite's file too once that suite has been killed. The running suite is a
// child process (this program again) on the same data folder, which says
// where its file is and waits, holding it, until it is killed.
constexpr const char* kDragHolderChild = "KORV_KCF_DRAG_HOLDER_CHILD";
constexpr const char* kDragHolderData = "KORV_KCF_DRAG_HOLDER_DATA";

TEST_F(KcfWriterTest, ChildHoldsADragFile) {
  if (!std::getenv(kDragHolderChild)) GTEST_SKIP() << "run by AStartUpSweepLeavesTheDragFileOfARunningSuite";
  FillFixture();
  TRUVELPROP settings;
  settings.Target = 3;
  CPelmarConv conv;
  std::string path;
  // The suites' own data folder, where the record of the file goes.
  setenv(korvtest::kDataDirEnv, std::getenv(kDragHolderData), 1);
  ASSERT_EQ(SuiteDataFolder(), std::getenv(kDragHolderData));
  ASSERT_EQ(conv.WriteCSVDataToTempFile(nullptr, &m_obj, &settings, m_db, Basic(), path, 0), 0);
  std::cout << "held " << std::getenv("TMPDIR") << "\n" << path << std::endl;
  std::string line;
  std::getline(std::cin, line);  // the parent kills this process before it answers
  ADD_FAILURE() << "the child was not killed";
}

TEST_F(KcfWriterTest, AStartUpSweepLeavesTheDragFileOfARunningSuite) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kDragHolderChild, "1");
  env.insert(kDragHolderData, QString::fromStdString(korvtest::DataDir()));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=KcfWriterTest.ChildHoldsADragFile")});
  ASSERT_TRUE(child.waitForStarted(60000));
  // The child's temporary folder and its file, as it says them: two lines
  // after "held ".
  std::string said;
  const auto told = [&said] {
    const size_t at = said.find("held ");
    return at != std::string::npos && std::count(said.begin() + static_cast<std::ptrdiff_t>(at), said.end(), '\n') >= 2;
  };
  while (!told()) {
    ASSERT_TRUE(child.waitForReadyRead(60000)) << "the child said nothing: " << said;
    said += child.readAllStandardOutput().toStdString();
  }
  const std::string from = said.substr(said.find("held ") + 5);
  const std::string childTmp = from.substr(0, from.find('\n'));
  const std::string rest = from.substr(from.find('\n') + 1);
  const std::string held = rest.substr(0, rest.find('\n'));
  ASSERT_TRUE(fs::exists(held)) << said;
  const std::string bytes = ReadBytes(held);
  ASSERT_NE(bytes.find("\x1A"), std::string::npos);  // the whole text, to its end mark

  // This suite starts in the same temporary folder, where an earlier run
  // left a file of the same kind.
  const std::string ownTmp = std::getenv("TMPDIR");
  setenv("TMPDIR", childTmp.c_str(), 1);
  std::string folder;
  ASSERT_EQ(CPelmarConv::GetTempFileFolder(folder), 0);
  ASSERT_EQ(fs::path(held).parent_path().string() + "/", folder);
  const std::string left = korvtest::LeftByAKilledSuite([] {
    std::string path;
    return CPelmarConv::MakeTempFile(path) == 0 ? path : std::string();
  });
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(CPelmarConv::RemoveLeftoverTempFiles(), 1);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(ReadBytes(held), bytes);

  child.kill();
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(CPelmarConv::RemoveLeftoverTempFiles(), 1);
  EXPECT_FALSE(fs::exists(held));
  setenv("TMPDIR", ownTmp.c_str(), 1);
}

// The shortcut is made under a name of its own in the temporary folder
// every suite of the user shares: a file of the name the line gives it
// (another suite's, sending the same document at the same moment) is
// neither overwritten nor removed, and nothing of this one is left.
TEST_F(KcfWriterTest, DocStatus0SendsAPlainFileAsAShortcutMadeForTheLine) {
  const int32_t doc = PutDocument("report.doc", "DOCBYTES");
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Main", "DocStatus", 0));
  const std::string name = Sj("reportへのｼｮｰﾄｶｯﾄ.LNK");
  std::string temp;
  ASSERT_EQ(CPelmarConv::GetTempFileFolder(temp), 0);
  WriteBytes(temp + name, "another suite's shortcut");
  const std::string text = WriteText(m_obj, m_db, CSelectTips{uint32_t(doc)}, 3);
  const size_t at = text.find(",\"" + name + "\",\"");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find(Encode3To4("DOCBYTES")), std::string::npos);  // the shortcut's bytes, not the file's
  EXPECT_EQ(text.find(Encode3To4("another suite's shortcut")), std::string::npos);
  EXPECT_EQ(ReadBytes(temp + name), "another suite's shortcut");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp)) ++files;
  EXPECT_EQ(files, 1);
  fs::remove(temp + name);
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Main", "DocStatus", 1));
  EXPECT_NE(WriteText(m_obj, m_db, CSelectTips{uint32_t(doc)}, 3).find(Encode3To4("DOCBYTES")), std::string::npos);
}
