// The document list's reads and writes, seen from outside: another
// database object, the document folder's files.
#include "BufferSeam.h"
#include "DocTipTreat.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "RivmelData.h"
#include "RivmelTestDb.h"
#include "SecondSuite.h"
#include "Sql.h"
#include "TestEnv.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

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
  // The document records by file name (how many name each, UTF-8), read
  // through a database object of its own.
  std::map<std::string, int> RecordsByName() {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    EXPECT_EQ(other.GetTipList(m_db, FUKURO_DOCUMENT, ids), KIT_OK);
    std::map<std::string, int> out;
    for (uint32_t id : ids) {
      std::string name;
      EXPECT_EQ(other.GetTip(m_db, 0, static_cast<int32_t>(id)), KIT_OK);
      other.GetFilename(name);
      ++out[Cp932ToUtf8(name)];
    }
    return out;
  }
  // The document folder's files.
  std::set<std::string> Files() {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(Docs())) out.insert(entry.path().filename().string());
    return out;
  }
  // Files and records agree: each file named by one record, each record's file there.
  void ExpectAgreement() {
    const std::map<std::string, int> records = RecordsByName();
    const std::set<std::string> files = Files();
    for (const auto& [name, count] : records) {
      EXPECT_EQ(count, 1) << name << ": more than one record names the file";
      EXPECT_EQ(files.count(name), 1u) << name << ": a record without its file";
    }
    for (const std::string& file : files) EXPECT_EQ(records.count(file), 1u) << file << ": a file without its record";
  }
  void Empty() {
    CSelectTips ids;
    ASSERT_EQ(m_obj.GetTipList(m_db, FUKURO_DOCUMENT, ids), KIT_OK);
    if (!ids.IsEmpty()) {
      CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
      ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_DOCUMENT, ids), KIT_OK);
      ASSERT_EQ(lock.Close(), KIT_OK);
    }
    for (const std::string& file : Files()) fs::remove(Docs() + "/" + file);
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

// A delete of document X (a.txt) against another suite's renames, drops
// and deletes, let go at the delete's first record read: the names the
// delete removes files by, and whether another record holds a name, are
// read inside its batch, so the other suite either went before it or
// waits for it. Afterwards every file has one record and every record its
// file; the other suite's new document keeps its file, and each suite's
// answer is what is stored.
TEST_F(RivmelData, ADeleteRemovesOnlyTheFilesOfTheRecordsItRemoved) {
  const std::string outside = korvtest::TestDir() + "/dropped";
  fs::create_directories(outside);
  Write(outside + "/a.txt", "new");
  struct CCase {
    const char* name;
    bool rename, drop, remove;  // the other suite renames X to b.txt, drops a new a.txt, deletes X
    bool before;                // before the delete's batch (else held at its first read)
  };
  std::vector<CCase> cases;
  for (const bool before : {true, false}) {
    cases.push_back({"rename and drop", true, true, false, before});
    cases.push_back({"rename", true, false, false, before});
    cases.push_back({"drop", false, true, false, before});
    cases.push_back({"delete", false, false, true, before});
  }
  for (const CCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.before ? ", before the delete" : ", at the delete's first read"));
    Empty();
    const int32_t x = AddDoc("a.txt", "X");
    const int32_t z = AddDoc("z.txt", "Z");
    korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess& self) {
      CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
      bool done = true;
      if (c.rename) {
        CRivmelData data(obj, m_db);
        const int answer = data.Rename(x, "b.txt", nullptr);
        self.Tell(answer == 0 ? 'R' : 'r');
        done = answer == 0;
      }
      if (c.drop) {
        CSelectTips created;
        const bool dropped = CDocTipTreat(&obj, m_db, nullptr).DropCreateTips({outside + "/a.txt"}, &created, 1) == KIT_OK;
        self.Tell(dropped ? 'D' : 'x');
        done = done && dropped;
      }
      if (c.remove) done = CDocTipTreat(&obj, m_db, nullptr).DeleteDocTips(CSelectTips{static_cast<uint32_t>(x)}) == 1;
      obj.BeginAdviseData();
      return done;
    });
    ASSERT_TRUE(other.Started());
    std::string heard;
    if (c.before) heard += other.Start();
    SetBufferSeam([&](EBufferStep step) {
      if (step == EBufferStep::kLoaded && heard.empty()) heard += other.Start();
    });
    int32_t status = KIT_OK;
    int gone = 0;
    const int deleted = m_data->Treat().DeleteDocTips(CSelectTips{static_cast<uint32_t>(x)}, &status, &gone);
    SetBufferSeam({});
    if (heard.empty()) heard += other.Start();
    while (heard.back() != 'd' && heard.back() != 'f' && heard.back() != 0) heard += other.Next();
    other.Done();
    if (!c.before) {
      EXPECT_EQ(heard.front(), 'w') << heard << ": the other suite did not wait for the delete's batch";
    }

    EXPECT_EQ(deleted, 1) << status;
    EXPECT_EQ(NameOf(x), "<none>");
    EXPECT_EQ(NameOf(z), "z.txt");
    EXPECT_EQ(Slurp(Docs() + "/z.txt"), "Z");
    const std::map<std::string, int> records = RecordsByName();
    if (heard.find('D') != std::string::npos) {
      // The other suite's new document is stored with its own file.
      ASSERT_EQ(records.size(), 2u);
      for (const auto& [name, count] : records)
        if (name != "z.txt") {
          EXPECT_EQ(Slurp(Docs() + "/" + name), "new") << name;
        }
    } else {
      EXPECT_EQ(records.size(), 1u);
    }
    // A rename told done before the delete was deleted with X; one told
    // done after it would have found X gone.
    if (heard.find('R') != std::string::npos) {
      EXPECT_TRUE(c.before);
    }
    if (c.remove) {
      EXPECT_EQ(gone, c.before ? 1 : 0);
    }
    ExpectAgreement();
  }
}

// A delete is all or nothing whichever statement fails: the records and
// their files all stay, or all go.
TEST_F(RivmelData, ADeleteThatFailsAnywhereLeavesEveryRecordAndFile) {
  Empty();
  const CSelectTips ids{static_cast<uint32_t>(AddDoc("a.txt", "A")), static_cast<uint32_t>(AddDoc("b.txt", "B"))};
  AddDoc("kept.txt", "K");
  bool finished = false;
  for (int64_t n = 1; n < 200 && !finished; ++n) {
    SCOPED_TRACE(n);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    int32_t status = KIT_OK;
    const int deleted = m_data->Treat().DeleteDocTips(ids, &status);
    finished = SqlFaults::Statements() < n;
    SqlFaults::Clear();
    const std::set<std::string> files = Files();
    if (deleted == 1) {
      EXPECT_EQ(files, (std::set<std::string>{"kept.txt"}));
      finished = true;
      break;
    }
    EXPECT_NE(status, KIT_OK);
    EXPECT_EQ(files, (std::set<std::string>{"a.txt", "b.txt", "kept.txt"}));
    ExpectAgreement();
  }
  EXPECT_TRUE(finished);
}

// The list's F5 with one statement failing at each place in turn: a record
// it cannot read is never taken for a file without one. Either the pass
// works, or it answers the failure (the list says it) and stores nothing;
// the next pass makes exactly the one record that was missing.
TEST_F(RivmelData, AReconciliationThatFailsAnywhereStoresNoSecondRecord) {
  bool finished = false;
  int failures = 0;
  for (int64_t n = 1; n < 400 && !finished; ++n) {
    SCOPED_TRACE(n);
    Empty();
    AddDoc("a.txt", "A");
    AddDoc("b.txt", "B");
    Write(Docs() + "/c.txt", "C");  // a file without its record
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    CSelectTips created, missing;
    const int32_t status = m_data->Treat().InitalDocTips(&created, &missing);
    finished = SqlFaults::Statements() < n;
    SqlFaults::Clear();
    const std::map<std::string, int> records = RecordsByName();
    if (status == KIT_OK) {
      EXPECT_EQ(records, (std::map<std::string, int>{{"a.txt", 1}, {"b.txt", 1}, {"c.txt", 1}}));
      EXPECT_EQ(created.GetSize(), 1);
    } else {
      ++failures;
      EXPECT_EQ(records, (std::map<std::string, int>{{"a.txt", 1}, {"b.txt", 1}})) << "stored from a failed pass";
      EXPECT_TRUE(created.IsEmpty());
    }
    EXPECT_TRUE(missing.IsEmpty());
    CSelectTips again, stillMissing;
    ASSERT_EQ(m_data->Treat().InitalDocTips(&again, &stillMissing), KIT_OK);
    EXPECT_TRUE(stillMissing.IsEmpty());
    ExpectAgreement();
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(failures, 0);
}

// A drop places its file inside the batch that writes its record: another
// suite's F5, let go once the drop's file is in place and its record about
// to be written, finds the file with its record (or waits for it), and
// never makes a second.
TEST_F(RivmelData, AnotherSuitesReconciliationNeverRecordsADroppedFileTwice) {
  Empty();
  const std::string outside = korvtest::TestDir() + "/dropped";
  fs::create_directories(outside);
  Write(outside + "/d.txt", "D");
  korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess&) {
    CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
    CSelectTips created, missing;
    return CDocTipTreat(&obj, m_db, nullptr).InitalDocTips(&created, &missing) == KIT_OK;
  });
  ASSERT_TRUE(other.Started());
  std::string heard;
  SetBufferSeam([&](EBufferStep step) {
    if (step == EBufferStep::kWriting && heard.empty()) heard += other.Start();
  });
  CSelectTips created;
  EXPECT_EQ(m_data->Treat().DropCreateTips({outside + "/d.txt"}, &created, 1), KIT_OK);
  SetBufferSeam({});
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(other.Done());
  EXPECT_EQ(RecordsByName(), (std::map<std::string, int>{{"d.txt", 1}}));
  ExpectAgreement();
}

}  // namespace
}  // namespace rivmeltest
