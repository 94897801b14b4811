#include "AddressListData.h"
#include "AddressRules.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ReadingCollation.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {


struct StoredPerson {
  std::string reading;
  std::string company;
  std::string companyReading;
  int category = 0;
};

class AddressListDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "list";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_reader.Init(nullptr));
  }
  void TearDown() override {
    m_reader.End();
    m_obj.End();
  }
  // Writes the people in the given order; their ids by position.
  std::vector<uint32_t> Write(const std::vector<StoredPerson>& people) {
    std::vector<uint32_t> ids;
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (const StoredPerson& p : people) {
      m_obj.SetTipID(0);
      m_obj.SetTipFlag(TIPFLAG_ADDRESS);
      m_obj.SetName("n");
      m_obj.SetNameYomi(p.reading);
      m_obj.SetOfficeName(p.company);
      m_obj.SetOfficeNameYomi(p.companyReading);
      m_obj.SetCategory1(p.category);
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
      ids.push_back(static_cast<uint32_t>(id));
    }
    EXPECT_EQ(lock.Close(), KIT_OK);
    return ids;
  }
  CULDAObj m_obj;
  CULDAObj m_reader;  // the list reads through its own object
  int32_t m_db = 0;
};

// Rows must hold exactly the records a brute-force pass over the readings
// gives, in reading order, whatever order they were written in.
TEST_F(AddressListDataTest, EveryRowEqualsABruteForceSelection) {
  const char* readings[] = {
      "あべ", "アイ", "ｱｵｷ", "ぁ", "かとう", "ｶﾞｯｺｳ", "ガイ", "きむら", "さとう", "ザイ",
      "しま", "たなか", "ﾀﾞｲ", "っつ", "なかの", "ニシ", "はな", "ばば", "パク", "ﾋﾞﾙ",
      "まつ", "ミナ", "やま", "ゆう", "ョウ", "らん", "リン", "わだ", "をの", "ヴィラ",
      "ん", "abe", "ＡＢＥ", "Zoo", "ｚｅｎ", "", "1ban", "１ばん", "(株)", "αβ",
      "Ωメガ", "Яков", "─線", "亜紀", "漢字", "あ", "か", "さ", "た", "な",
      "は", "ま", "や", "ら", "わ", "ａ", "ﾝ", "ｦ", "ゎ", "#1",
  };
  std::vector<StoredPerson> people;
  for (const char* r : readings) people.push_back({Sj(r), "", "", 0});
  std::mt19937 rng(11);
  std::shuffle(people.begin(), people.end(), rng);
  const std::vector<uint32_t> ids = Write(people);

  CAddressListData data(&m_reader, m_db, nullptr);
  for (int linear : {0, 1}) {
    for (int row = 1; row <= kKanaRowCount; ++row) {
      const KanaRowBounds& b = KanaRow(row - 1);
      ASSERT_EQ(data.LoadRow(b.lower, b.upper, 0, row, linear), 0);
      std::vector<std::pair<std::string, uint32_t>> expected;
      for (size_t i = 0; i < people.size(); ++i) {
        const std::string key = ReadingKey(people[i].reading);
        const auto in = [&](const char* lo, const char* hi) {
          return CompareReading(key.c_str(), lo) >= 0 && CompareReading(key.c_str(), hi) < 0;
        };
        const bool member = row == 12 ? (in("", kOtherRowPass0Upper) ||
                                         in(kOtherRowPass1Lower, kOtherRowPass1Upper))
                                      : in(b.lower, b.upper);
        if (member) expected.emplace_back(people[i].reading, ids[i]);
      }
      std::stable_sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) {
        const int c = CompareReading(x.first.c_str(), y.first.c_str());
        return c != 0 ? c < 0 : x.second < y.second;
      });
      std::vector<uint32_t> want;
      for (const auto& e : expected) want.push_back(e.second);
      EXPECT_EQ(data.Page(row - 1).ids, want) << "row " << row << " linear " << linear;
      EXPECT_EQ(static_cast<size_t>(data.Page(row - 1).count), want.size());
    }
  }
  EXPECT_FALSE(data.Page(11).ids.empty());
}

// Linear reading goes on after the record that ended the first pass of row
// 他: a reading of the second range standing right there stays in the row.
TEST_F(AddressListDataTest, TheRecordEndingTheFirstPassIsExamined) {
  const auto ids = Write({{Sj("Ωメガ"), "", "", 0}, {"1ban", "", "", 0}});
  CAddressListData data(&m_reader, m_db, nullptr);
  ASSERT_EQ(data.LoadRow("", "", 0, 12, 1), 0);
  EXPECT_EQ(data.Page(11).ids, (std::vector<uint32_t>{ids[1], ids[0]}));
}

TEST_F(AddressListDataTest, CategoriesNarrowTheRow) {
  const auto ids = Write({{Sj("かき"), "", "", 2}, {Sj("かな"), "", "", 3}, {Sj("きく"), "", "", 2}});
  CAddressListData data(&m_reader, m_db, nullptr);
  const KanaRowBounds& ka = KanaRow(1);
  ASSERT_EQ(data.LoadRow(ka.lower, ka.upper, 2, 2, 0), 0);
  EXPECT_EQ(data.Page(1).ids, (std::vector<uint32_t>{ids[0], ids[2]}));
  // The kana jump: き finds the first record at or after it that passes.
  EXPECT_EQ(data.FindByReading(Sj("き").c_str(), data.Page(1).ids, 2), 1);
  EXPECT_EQ(data.FindByReading(Sj("く").c_str(), data.Page(1).ids, 2), -1);  // past the row
  EXPECT_EQ(data.FindByReading("", data.Page(1).ids, 0), -1);
}

TEST_F(AddressListDataTest, FirstCompanyPrefersKanaThenLatinThenDigits) {
  Write({{"a", Sj("一番"), Sj("１ばん"), 0}, {"b", Sj("ＡＢ社"), Sj("ＡＢ"), 0}, {"c", Sj("佐藤商事"), Sj("さとう"), 0}});
  CAddressListData data(&m_reader, m_db, nullptr);
  std::string name, reading;
  data.FindFirstCompany(name, reading);
  EXPECT_EQ(name, Sj("佐藤商事"));
  EXPECT_EQ(reading, Sj("さとう"));
}

TEST_F(AddressListDataTest, FirstCompanyOfTheFirstTwo) {
  Write({{"a", Sj("一番"), Sj("１ばん"), 0}, {"b", Sj("ＡＢ社"), Sj("ＡＢ"), 0}, {"c", Sj("　"), Sj("さ"), 0}});
  CAddressListData data(&m_reader, m_db, nullptr);
  std::string name = "x", reading = "y";
  data.FindFirstCompany(name, reading);
  EXPECT_EQ(name, Sj("ＡＢ社"));
}

TEST_F(AddressListDataTest, CompanyPageAndChanges) {
  const auto ids = Write({{Sj("さい"), "Co", "ko", 0}, {Sj("さか"), "Co", "", 0}, {Sj("さと"), "Co", "kx", 0},
                          {Sj("さむ"), "Other", "ko", 0}});
  CAddressListData data(&m_reader, m_db, nullptr);
  ASSERT_EQ(data.LoadCompany(FUKURO_ADDRESS, "ko", "Co", 0, 2), 0);
  EXPECT_EQ(data.Page(kCompanyPage).ids, (std::vector<uint32_t>{ids[0], ids[1]}));
  ASSERT_EQ(data.LoadCompany(FUKURO_ADDRESS, "", "Co", 0, 2), 0);  // any reading
  EXPECT_EQ(data.Page(kCompanyPage).count, 3);
  const KanaRowBounds& sa = KanaRow(2);
  ASSERT_EQ(data.LoadRow(sa.lower, sa.upper, 0, 3, 0), 0);
  ASSERT_EQ(data.Page(2).count, 4);
  EXPECT_EQ(data.RowOfRecord(ids[0]), 2);
  int row, pos, companyPos, newRow;
  // A record that stays in its row and its company.
  EXPECT_EQ(data.ApplyChange(1, ids[1], &row, &pos, &companyPos, &newRow), 11);
  EXPECT_EQ(newRow, 2);
  // Deleted: gone from both pages.
  EXPECT_EQ(data.ApplyChange(3, ids[1], &row, &pos, &companyPos, &newRow), 22);
  EXPECT_EQ(data.Page(2).Find(ids[1]), -1);
  EXPECT_EQ(data.Page(kCompanyPage).Find(ids[1]), -1);
}

// An entry whose texts all name its id, so a list that slipped against the
// others shows at once.
AddressEntry EntryNamed(uint32_t id) {
  AddressEntry e;
  e.id = id;
  e.check = id % 2;
  e.name = "name " + std::to_string(id);
  e.reading = "reading " + std::to_string(id);
  if (id % 10 == 0) e.face = std::make_shared<const std::string>("face " + std::to_string(id));
  for (size_t s = 0; s < e.columns.size(); ++s)
    if (s != 20) e.columns[s] = "column " + std::to_string(s) + " of " + std::to_string(id);
  return e;
}

// Every list of the page still says, row by row, the id the row holds.
::testing::AssertionResult PageAligned(const AddressListPage& p) {
  if (static_cast<size_t>(p.count) != p.ids.size()) return ::testing::AssertionFailure() << "count " << p.count;
  for (size_t i = 0; i < p.ids.size(); ++i) {
    const AddressEntry e = EntryNamed(p.ids[i]);
    if (p.checks.at(i) != e.check || p.names.at(i) != e.name || p.readings.at(i) != e.reading ||
        (p.faces.at(i) ? *p.faces[i] : std::string()) != (e.face ? *e.face : std::string()))
      return ::testing::AssertionFailure() << "row " << i << " (id " << p.ids[i] << ")";
    for (size_t s = 0; s < e.columns.size(); ++s) {
      const size_t expected = s == 20 ? 0 : p.ids.size();
      if (p.columns[s].size() != expected) return ::testing::AssertionFailure() << "column " << s << " size";
      if (s != 20 && p.columns[s][i] != e.columns[s])
        return ::testing::AssertionFailure() << "column " << s << " row " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

// Many rows leave a kana page and the company page at once: the others stay
// in their order with every list in step, a row named twice on a page (a
// list read while the record was written again) leaves whole, other kana
// pages are not touched, and each row costs a bounded number of steps
// however many go (one by one, each removal moved every row behind it: a
// whole row of a hundred thousand took minutes).
TEST_F(AddressListDataTest, ManyRowsLeaveThePagesInStepAndInOnePass) {
  constexpr uint32_t kRow = 5000;
  struct Case {
    const char* what;
    int shownRow;  // -1: the company list is shown
    std::function<bool(uint32_t)> goes;
  } const cases[] = {
      {"every row", 3, [](uint32_t) { return true; }},
      {"every third", 3, [](uint32_t id) { return id % 3 == 0; }},
      {"the first half", 3, [](uint32_t id) { return id <= kRow / 2; }},
      {"the last one", 3, [](uint32_t id) { return id == kRow; }},
      {"none", 3, [](uint32_t) { return false; }},
      {"every row, from the company list", -1, [](uint32_t) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAddressListData data(&m_reader, m_db, nullptr);
    AddressListPage& kana = data.Page(3);
    AddressListPage& company = data.Page(kCompanyPage);
    for (uint32_t id = 1; id <= kRow; ++id) kana.Append(EntryNamed(id));
    kana.Append(EntryNamed(2));
    // The company's members, a fifth of the row, and one card of another row.
    for (uint32_t id = 5; id <= kRow; id += 5) company.Append(EntryNamed(id));
    company.Append(EntryNamed(kRow + 1));
    data.Page(4).Append(EntryNamed(3));
    const auto stays = [&](uint32_t id) { return id > kRow || !c.goes(id); };
    std::vector<uint32_t> gone, keptKana, keptCompany;
    for (uint32_t id = kRow; id >= 1; --id)  // in any order, not the page's
      if (c.goes(id)) gone.push_back(id);
    for (const uint32_t id : kana.ids)
      if (c.shownRow < 0 || stays(id)) keptKana.push_back(id);
    for (const uint32_t id : company.ids)
      if (stays(id)) keptCompany.push_back(id);
    gone.push_back(kRow + 7);  // gone elsewhere already: nothing to take
    gone.push_back(gone.front());  // named twice
    const int64_t before = kana.steps + company.steps;

    data.RemoveRecords(c.shownRow, gone);

    EXPECT_EQ(kana.ids, keptKana);
    EXPECT_EQ(company.ids, keptCompany);
    EXPECT_EQ(data.Page(4).ids, (std::vector<uint32_t>{3}));
    EXPECT_TRUE(PageAligned(kana));
    EXPECT_TRUE(PageAligned(company));
    // Looking at each row once and moving each one kept at most once.
    const int64_t rows = static_cast<int64_t>(kRow + 1 + kRow / 5 + 1);
    EXPECT_LE(kana.steps + company.steps - before, 2 * rows);
  }
}

// Check marks written to many cards at once reach their rows, each row
// looked at once however many cards changed.
TEST_F(AddressListDataTest, ManyChangedCardsAreReadIntoTheirRowsInOnePass) {
  constexpr int kCards = 3000;
  std::vector<StoredPerson> people(kCards, StoredPerson{Sj("あい"), "Co", "ko", 0});
  const std::vector<uint32_t> ids = Write(people);
  CAddressListData data(&m_reader, m_db, nullptr);
  const KanaRowBounds& a = KanaRow(0);
  ASSERT_EQ(data.LoadRow(a.lower, a.upper, 0, 1, 0), 0);
  ASSERT_EQ(data.LoadCompany(FUKURO_ADDRESS, "ko", "Co", 0, 2), 0);
  ASSERT_EQ(data.Page(0).count, kCards);
  ASSERT_EQ(data.Page(kCompanyPage).count, kCards);
  // Every other card's mark set through another connection.
  std::vector<uint32_t> marked;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (size_t i = 0; i < ids.size(); i += 2) {
      ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, static_cast<int32_t>(ids[i])), KIT_OK);
      m_obj.SetCheck(1);
      int32_t id = static_cast<int32_t>(ids[i]);
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
      marked.push_back(ids[i]);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  const int64_t before = data.Page(0).steps + data.Page(kCompanyPage).steps;
  data.UpdateRecords(0, marked);
  const std::set<uint32_t> isMarked(marked.begin(), marked.end());
  for (const int page : {0, kCompanyPage}) {
    const AddressListPage& p = data.Page(page);
    for (size_t i = 0; i < p.ids.size(); ++i)
      ASSERT_EQ(p.checks[i], isMarked.count(p.ids[i]) ? 1u : 0u) << "page " << page << " row " << i;
  }
  EXPECT_LE(data.Page(0).steps + data.Page(kCompanyPage).steps - before, 2 * 2 * kCards);
}

TEST_F(AddressListDataTest, AFolderThatCannotBeReadFindsNothing) {
  CAddressListData data(&m_reader, m_db + 99, nullptr);
  const KanaRowBounds& a = KanaRow(0);
  EXPECT_NE(data.LoadRow(a.lower, a.upper, 0, 1, 0), 0);
  EXPECT_EQ(data.FindByReading(Sj("あ").c_str(), {1, 2}, 0), -1);
  std::string name = "kept", reading = "kept";
  data.FindFirstCompany(name, reading);
  EXPECT_EQ(name, "kept");
}

}  // namespace
