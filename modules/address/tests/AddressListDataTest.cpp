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
#include <map>
#include <random>

namespace {


struct Person {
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
  std::vector<uint32_t> Write(const std::vector<Person>& people) {
    std::vector<uint32_t> ids;
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (const Person& p : people) {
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
  std::vector<Person> people;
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
