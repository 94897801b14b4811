// The document list's reads and writes, seen from outside: another
// database object, the document folder's files.
#include "DocTipTreat.h"
#include "KitStatus.h"
#include "RivmelData.h"
#include "RivmelTestDb.h"
#include "Sql.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

namespace rivmeltest {
namespace {

class RivmelData : public RivmelDb {
 protected:
  void SetUp() override {
    RivmelDb::SetUp();
    m_data = std::make_unique<CRivmelData>(m_obj, m_db);
    m_data->SetErrorSink([this](int message, int context, int32_t status) {
      m_errors.push_back(std::to_string(message) + "/" + std::to_string(context) + "/" + std::to_string(status));
    });
    m_data->SetTextSink([this](const std::string& text) { m_texts.push_back(text); });
  }
  void TearDown() override {
    SqlFaults::Clear();
    RivmelDb::TearDown();
  }
  std::unique_ptr<CRivmelData> m_data;
  std::vector<std::string> m_errors;
  std::vector<std::string> m_texts;
};

TEST_F(RivmelData, SettingsGoBackAndForthPerDatabase) {
  CDocViewSettings s = m_data->ReadSettings();
  EXPECT_EQ(s.filter, 0);
  EXPECT_EQ(s.CurrentMode(), kDocModeReport);
  s.filter = 1;
  s.pictureMode = kDocModeIcon96;
  m_data->WriteSettings(s);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int32_t stored = 0;
  ASSERT_TRUE(other.EstFileReadLong(m_db, "Document", "ViewPictureType", -7, &stored));
  EXPECT_EQ(stored, kDocModeIcon96);
  const CDocViewSettings back = CRivmelData(other, m_db).ReadSettings();
  EXPECT_EQ(back.filter, 1);
  EXPECT_EQ(back.CurrentMode(), kDocModeIcon96);
}

TEST_F(RivmelData, ReadingListsMissingAndUnsafeFilesAndDeletesNothing) {
  const CPIMTime day(2024, 4, 30, 0, 0, 0);
  const int32_t text = AddDoc("note.txt", "hello", &day);
  const int32_t photo = AddDoc("photo.jpg", Jpeg(8, 6), &day);
  const int32_t gone = PutDoc("gone.txt");
  const int32_t unsafe = PutDoc("../outside.txt");
  const int32_t secret = PutDoc("secret.txt", nullptr, 1);
  Write(Docs() + "/secret.txt", "s");

  std::vector<CDocRow> rows;
  ASSERT_TRUE(m_data->ReadAll(1, rows));
  ASSERT_EQ(rows.size(), 4u);  // the secret one is left out
  std::map<int32_t, CDocRow> by;
  for (const CDocRow& r : rows) by[r.id] = r;
  EXPECT_FALSE(by[text].missing);
  EXPECT_EQ(by[text].texts[4], "");  // no picture: no display date
  EXPECT_EQ(by[photo].texts[4], "2024/04/30");
  EXPECT_EQ(by[photo].picturePath, Docs() + "/photo.jpg");
  EXPECT_TRUE(by[gone].missing);
  EXPECT_TRUE(by[unsafe].missing);
  EXPECT_EQ(by[unsafe].localPath, "");
  EXPECT_EQ(by.count(secret), 0u);
  // Nothing was deleted.
  EXPECT_EQ(NameOf(gone), "gone.txt");
  EXPECT_EQ(NameOf(unsafe), "../outside.txt");

  rows.clear();
  ASSERT_TRUE(m_data->ReadAll(0, rows));
  EXPECT_EQ(rows.size(), 5u);
}

TEST_F(RivmelData, RenameMovesFileAndRecordTogether) {
  const int32_t id = AddDoc("plan.txt", "p");
  CDocRow row;
  ASSERT_EQ(m_data->Rename(id, Utf8ToCp932("計画表.txt"), &row), 0);
  EXPECT_EQ(NameOf(id), "計画表.txt");
  EXPECT_EQ(Slurp(Docs() + "/計画表.txt"), "p");
  EXPECT_FALSE(fs::exists(Docs() + "/plan.txt"));
  EXPECT_EQ(Cp932ToUtf8(row.texts[1]), "計画表.txt");
  EXPECT_EQ(DisplayOf(id), "");
}

TEST_F(RivmelData, RenameRefusesBadNamesAndNeverOverwrites) {
  const int32_t id = AddDoc("a.txt", "mine");
  Write(Docs() + "/b.txt", "theirs");
  const struct {
    std::string name;
    int answer;
  } cases[] = {{"b.txt", 2}, {"x\\y.txt", 787}, {"", 888}, {"..", 787}, {"a/b", 787}};
  for (const auto& c : cases) {
    EXPECT_EQ(m_data->Rename(id, c.name, nullptr), c.answer) << c.name;
    EXPECT_EQ(NameOf(id), "a.txt");
    EXPECT_EQ(Slurp(Docs() + "/a.txt"), "mine");
    EXPECT_EQ(Slurp(Docs() + "/b.txt"), "theirs");
  }
  ASSERT_EQ(m_texts.size(), 1u);
  EXPECT_NE(m_texts[0].find("その名前のファイルはすでにあります"), std::string::npos);
}

TEST_F(RivmelData, AShortcutKeepsItsExtension) {
  const int32_t id = AddDoc("Plan.LNK", "not really a link");
  ASSERT_EQ(m_data->Rename(id, "Plan2", nullptr), 0);
  EXPECT_EQ(NameOf(id), "Plan2.LNK");
  EXPECT_TRUE(fs::exists(Docs() + "/Plan2.LNK"));
}

TEST_F(RivmelData, APictureKeepsItsDateOrGetsTheFilesDay) {
  const CPIMTime day(2020, 1, 2, 0, 0, 0);
  const int32_t dated = AddDoc("old.jpg", Jpeg(4, 4), &day);
  const int32_t plain = AddDoc("new.txt", "t");
  ASSERT_EQ(m_data->Rename(dated, "older.jpeg", nullptr), 0);
  EXPECT_EQ(DisplayOf(dated), "2020/01/02");
  ASSERT_EQ(m_data->Rename(plain, "new.bmp", nullptr), 0);
  CPIMTime birth;
  ASSERT_TRUE(DocFileBirthDay(Docs() + "/new.bmp", birth));
  char expected[48];
  std::snprintf(expected, sizeof expected, "%04d/%02d/%02d", birth.GetYear(), birth.GetMonth(), birth.GetDay());
  EXPECT_EQ(DisplayOf(plain), expected);
  // Back to a text file: the date goes.
  ASSERT_EQ(m_data->Rename(plain, "new.txt", nullptr), 0);
  EXPECT_EQ(DisplayOf(plain), "");
}

// Every statement of the rename fails in turn: file and record always name
// the same file afterwards.
TEST_F(RivmelData, AFailedRecordWritePutsTheFileBack) {
  const int32_t id = AddDoc("first.txt", "x");
  bool finished = false;
  for (int64_t n = 1; n < 200 && !finished; ++n) {
    const std::string before = NameOf(id);
    const std::string after = before == "first.txt" ? "second.txt" : "first.txt";
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const int answer = m_data->Rename(id, after, nullptr);
    finished = SqlFaults::Statements() < n;
    SqlFaults::Clear();
    const std::string now = NameOf(id);
    EXPECT_TRUE(fs::exists(Docs() + "/" + now)) << n;
    EXPECT_EQ(fs::exists(Docs() + "/" + (now == "first.txt" ? "second.txt" : "first.txt")), false) << n;
    EXPECT_EQ(now, answer == 0 ? after : before) << n;
  }
  EXPECT_TRUE(finished);
}

TEST_F(RivmelData, DisplayDatesStopAtTheFirstFailure) {
  const int32_t a = AddDoc("a.jpg", Jpeg(4, 4));
  const int32_t b = AddDoc("b.jpg", Jpeg(4, 4));
  CSelectTips ids;
  ids.Add(static_cast<uint32_t>(a));
  ids.Add(static_cast<uint32_t>(b));
  CSelectTips written;
  ASSERT_TRUE(m_data->SetDisplayDates(ids, CPIMTime(2025, 6, 7, 0, 0, 0), written));
  EXPECT_EQ(written.GetSize(), 2);
  EXPECT_EQ(DisplayOf(a), "2025/06/07");
  EXPECT_EQ(DisplayOf(b), "2025/06/07");

  // A record deleted meanwhile: reported, the ones before it written.
  CSelectTips withGone;
  withGone.Add(static_cast<uint32_t>(a));
  withGone.Add(999999);
  withGone.Add(static_cast<uint32_t>(b));
  written.RemoveAll();
  EXPECT_FALSE(m_data->SetDisplayDates(withGone, CPIMTime(2026, 1, 1, 0, 0, 0), written));
  EXPECT_EQ(written.GetSize(), 1);
  EXPECT_EQ(DisplayOf(a), "2026/01/01");
  EXPECT_EQ(DisplayOf(b), "2025/06/07");
  ASSERT_EQ(m_errors.size(), 1u);
  EXPECT_EQ(m_errors[0].rfind("758/2113/", 0), 0u);
}

TEST_F(RivmelData, OnlyFilesThatExistArePrinted) {
  const int32_t here = AddDoc("here.txt", "h");
  const int32_t gone = PutDoc("gone.txt");
  CSelectTips ids;
  ids.Add(static_cast<uint32_t>(here));
  ids.Add(static_cast<uint32_t>(gone));
  EXPECT_EQ(m_data->WithFiles(ids), (CSelectTips{static_cast<uint32_t>(here)}));
}

}  // namespace
}  // namespace rivmeltest
