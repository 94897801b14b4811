// The address list's commands on the database, with every statement made to
// fail in turn: what is left is whole, and what is reported is what landed.
#include "AddressListCommandData.h"
#include "AddressListRules.h"
#include "BufferSeam.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "SecondSuite.h"
#include "Sql.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

namespace {


class AddressListCommandDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "commands";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    SqlFaults::Clear();
  }
  void TearDown() override { SqlFaults::Clear(); }

  int32_t Put(const char* name, int check, const char* personalAddress = "", const char* officeAddress = "",
              const char* officeZip = "") {
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    m_obj.SetName(Sj(name));
    m_obj.SetNameYomi(Sj("あ"));
    m_obj.SetCheck(check);
    m_obj.SetPersonalAddress(Sj(personalAddress));
    m_obj.SetOfficeAddress(Sj(officeAddress));
    m_obj.SetOfficeZip(officeZip);
    m_obj.SetPersonalZip("");
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    return id;
  }
  struct Stored {
    int check = 0;
    std::string personalZip, officeZip;
  };
  std::vector<std::pair<uint32_t, Stored>> All() {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(m_db, FUKURO_ADDRESS, ids);
    std::vector<std::pair<uint32_t, Stored>> all;
    for (uint32_t id : ids) {
      Stored s;
      EXPECT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, static_cast<int32_t>(id)), KIT_OK);
      other.GetCheck(&s.check);
      other.GetPersonalZip(s.personalZip);
      other.GetOfficeZip(s.officeZip);
      all.emplace_back(id, s);
    }
    return all;
  }

  CULDAObj m_obj;
  int32_t m_db = 0;
};

// Copies of a checked record: whichever statement fails, every copy left
// has its mark cleared (no half-made copy), and a failure is reported.
TEST_F(AddressListCommandDataTest, ADuplicateLandsWholeOrNotAtAll) {
  const int32_t source = Put("阿部", 1);
  CAddressListCommandData data(m_obj, m_db);
  std::vector<int> errors;
  data.SetErrorSink([&](int message, int, int32_t) { errors.push_back(message); });
  CSelectTips made;
  SqlFaults::Clear();
  ASSERT_TRUE(data.Duplicate(CSelectTips{static_cast<uint32_t>(source)}, made));
  const int64_t statements = SqlFaults::Statements();
  ASSERT_GT(statements, 0);
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    const size_t before = All().size();
    errors.clear();
    CSelectTips copies;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const bool ok = data.Duplicate(CSelectTips{static_cast<uint32_t>(source)}, copies);
    SqlFaults::Clear();
    const auto after = All();
    if (ok) {
      EXPECT_EQ(after.size(), before + 1);
    } else {
      EXPECT_EQ(after.size(), before);
      EXPECT_TRUE(copies.IsEmpty());
      EXPECT_FALSE(errors.empty());
      // Said as the copy's failure, whichever step failed (a read and a
      // write were said as those, the copy unnamed).
      for (int e : errors) EXPECT_EQ(e, 761);
    }
    for (const auto& [id, s] : after) {
      if (id != static_cast<uint32_t>(source)) {
        EXPECT_EQ(s.check, 0) << id;
      }
    }
  }
}

class CFixedLookup : public IZipLookup {
 public:
  std::vector<std::string> CodesOf(std::string_view address) override {
    if (address == Sj("東京都千代田区丸の内")) return {"100-0005"};
    if (address == Sj("大阪府大阪市北区梅田")) return {"530-0001"};
    return {};
  }
  bool KnowsCode(std::string_view code) override { return code == "1000005" || code == "5300001"; }
};

// The count said is the count stored: a record whose write failed is
// counted apart, never as converted.
TEST_F(AddressListCommandDataTest, TheBatchCountsOnlyCodesThatWereWritten) {
  Put("阿部", 0, "東京都千代田区丸の内", "大阪府大阪市北区梅田");
  Put("伊藤", 0, "東京都千代田区丸の内");
  Put("上田", 0, "", "大阪府大阪市北区梅田", "530-8611");  // an office's own code stays
  Put("江藤", 0);
  CFixedLookup lookup;
  CAddressListCommandData data(m_obj, m_db);
  const auto stored = [&] {
    int codes = 0;
    for (const auto& [id, s] : All()) codes += (s.personalZip.empty() ? 0 : 1) + (s.officeZip == "530-0001" ? 1 : 0);
    return codes;
  };
  const auto reset = [&] {
    for (const auto& [id, s] : All()) {
      ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, static_cast<int32_t>(id)), KIT_OK);
      m_obj.SetPersonalZip("");
      if (s.officeZip == "530-0001") m_obj.SetOfficeZip("");
      int32_t same = static_cast<int32_t>(id);
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    }
  };
  CAddressListCommandData::CZipRun whole;
  SqlFaults::Clear();
  ASSERT_TRUE(data.ConvertZips(lookup, nullptr, whole));
  const int64_t statements = SqlFaults::Statements();
  EXPECT_EQ(whole.written, 3);
  EXPECT_EQ(whole.failed, 0);
  EXPECT_EQ(stored(), 3);
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    reset();
    CAddressListCommandData::CZipRun run;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    data.ConvertZips(lookup, nullptr, run);
    SqlFaults::Clear();
    EXPECT_EQ(run.written, stored());
    EXPECT_LE(run.failed, 2);  // the two records with something to write
  }
  // Stopped before the first record: nothing is written.
  reset();
  CAddressListCommandData::CZipRun none;
  ASSERT_TRUE(data.ConvertZips(lookup, [] { return false; }, none));
  EXPECT_EQ(none.written, 0);
  EXPECT_EQ(stored(), 0);
}

TEST_F(AddressListCommandDataTest, ResetAndSendLeaveSecretRecordsToSecretModeOne) {
  const int32_t plain = Put("阿部", 1);
  const int32_t secret = Put("伊藤", 1);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, secret), KIT_OK);
  m_obj.SetSecret(1);
  int32_t same = secret;
  ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
  CAddressListCommandData data(m_obj, m_db);
  CSelectTips ids;
  ASSERT_TRUE(data.SendableIds(1, ids));
  EXPECT_EQ(ids.GetSize(), 1);
  EXPECT_TRUE(data.AnySendable(1));
  ids.RemoveAll();
  ASSERT_TRUE(data.SendableIds(3, ids));
  EXPECT_EQ(ids.GetSize(), 2);
  ASSERT_TRUE(data.ResetChecks(1));
  for (const auto& [id, s] : All()) EXPECT_EQ(s.check, id == static_cast<uint32_t>(plain) ? 0 : 1);
  // A read that keeps failing stops the reset at once, with one report.
  int reports = 0;
  data.SetErrorSink([&](int, int, int32_t) { ++reports; });
  for (int64_t n = 1; n <= 6; ++n) {
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    reports = 0;
    data.ResetChecks(0);
    SqlFaults::Clear();
    EXPECT_LE(reports, 1) << n;
  }
}

// Another suite's change of the card that comes while a check command
// holds the card between its read and its write (its n-th read: the reset
// walks the list first). The command reads and writes under one batch, so
// the other suite waits for it and then writes its change onto the checked
// card: both stay, and neither is refused.
TEST_F(AddressListCommandDataTest, ACheckHeldBetweenItsReadAndWriteKeepsAnotherSuitesChange) {
  struct Case {
    const char* what;
    int before, after, heldRead;
    std::function<bool(CAddressListCommandData&, int32_t id)> run;
  } cases[] = {
      {"check on", 0, 1, 1, [](CAddressListCommandData& d, int32_t id) { return d.SetChecks({uint32_t(id)}, 1); }},
      {"check off", 1, 0, 1, [](CAddressListCommandData& d, int32_t id) { return d.SetChecks({uint32_t(id)}, 0); }},
      {"the row's check box", 0, 1, 1, [](CAddressListCommandData& d, int32_t id) { return d.WriteCheck(id, 1); }},
      {"reset", 1, 0, 2, [](CAddressListCommandData& d, int32_t) { return d.ResetChecks(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = Put("阿部", c.before);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_obj.SetCategory1(1);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    korvtest::CSecondSuite other([&](CULDAObj& obj, korvtest::CChildProcess&) {
      CSqlConnection::SetBusyTimeout(10 * 60 * 1000);  // the test's order comes from the pipes
      CFukuroScope lock(obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
      int32_t written = id;
      return lock.IsOpen() && obj.GetTip(m_db, FUKURO_ADDRESS, id) == KIT_OK && obj.SetCategory1(2) &&
             obj.PutTip(m_db, FUKURO_ADDRESS, &written) == KIT_OK && lock.Close() == KIT_OK;
    });
    ASSERT_TRUE(other.Started());
    int reads = 0;
    char heard = 0;
    SetBufferSeam([&](EBufferStep step) {
      if (step != EBufferStep::kLoaded || ++reads != c.heldRead) return;
      heard = other.Start();
    });
    CAddressListCommandData data(m_obj, m_db);
    std::vector<int32_t> errors;
    data.SetErrorSink([&](int, int, int32_t status) { errors.push_back(status); });
    const bool done = c.run(data, id);
    SetBufferSeam({});
    EXPECT_TRUE(other.Done());
    EXPECT_EQ(heard, 'w');  // the other suite waited for the command's batch
    EXPECT_TRUE(done);
    EXPECT_TRUE(errors.empty());
    CULDAObj reader;
    ASSERT_TRUE(reader.Init(nullptr));
    ASSERT_EQ(reader.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    int check = -1, category = -1;
    reader.GetCheck(&check);
    reader.GetCategory1(&category);
    EXPECT_EQ(check, c.after);
    EXPECT_EQ(category, 2);
    CSelectTips all{uint32_t(id)};
    ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_ADDRESS, all), KIT_OK);
  }
}

}  // namespace
