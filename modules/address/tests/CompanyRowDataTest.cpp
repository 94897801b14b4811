/*
 * Checks how companies are gathered from address cards into kana rows, how a jump finds its place
 * in a row, and how the row settings are normalised and stored. Cards and settings are written
 * through m_obj and read through m_other, so each result has passed through the database. Rows 1,
 * 2 and 3 are the あ, か and さ rows, 11 holds the ABC readings and 12 the companies without a
 * reading.
 */
#include "CodePage.h"
#include "CompanyRowData.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

namespace {


class CompanyRowDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "companies";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
  }
  void TearDown() override {
    m_other.End();
    m_obj.End();
  }
  void Company(const char* name, const char* reading, int secret = 0) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    // Tip ID 0 files a new card on each call, so calling twice with the same company stores two
    // cards.
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    m_obj.SetName("n");
    m_obj.SetNameYomi("n");
    m_obj.SetOfficeName(Sj(name));
    m_obj.SetOfficeNameYomi(Sj(reading));
    m_obj.SetSecret(secret);
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  // With secretMode 0 cards marked secret are listed too; with 1 they are left out.
  std::vector<std::string> Names(int row, int secretMode = 0) {
    CompanyRow r;
    EXPECT_EQ(LoadCompanyRow(m_other, m_db, row, secretMode, &r), KIT_OK);
    std::vector<std::string> names;
    for (const std::string& n : r.names) names.push_back(Cp932ToUtf8(n));
    return names;
  }
  CULDAObj m_obj;
  CULDAObj m_other;
  int32_t m_db = 0;
};

TEST_F(CompanyRowDataTest, RowsAreCompleteSortedAndDeduplicatedWhateverTheStoredOrder) {
  // Stored out of reading order on purpose.
  Company("上田商会", "うえだ");
  Company("秋山工業", "ｱｷﾔﾏ");
  Company("江藤", "えとう");
  Company("秋山工業", "ｱｷﾔﾏ");     // the same company again: one row
  Company("秋山工業", "あきやまこう");  // another reading: its own row
  Company("伊藤", "いとう");
  Company("加藤", "かとう");
  Company("空読み", "");
  Company("漢字読", "漢字");
  Company("ＡＢＣ", "abc");
  Company("秘密", "あい", 1);
  // The order follows the readings, with half-width katakana sorted as hiragana: あい, ｱｷﾔﾏ, あきやまこう,
  // いとう, うえだ, えとう. Two cards share name and reading and give one entry; the longer reading gives
  // 秋山工業 a second.
  EXPECT_EQ(Names(1), (std::vector<std::string>{"秘密", "秋山工業", "秋山工業", "伊藤", "上田商会", "江藤"}));
  EXPECT_EQ(Names(1, 1), (std::vector<std::string>{"秋山工業", "秋山工業", "伊藤", "上田商会", "江藤"}));
  EXPECT_EQ(Names(2), std::vector<std::string>{"加藤"});
  EXPECT_EQ(Names(11), std::vector<std::string>{"ＡＢＣ"});
  EXPECT_EQ(Names(12), std::vector<std::string>{"空読み"});  // the kanji reading is in no row
  EXPECT_EQ(CompanyRowOfReading(Sj("漢字")), 0);
  EXPECT_EQ(CompanyRowOfReading(""), 12);
}

TEST_F(CompanyRowDataTest, TheJumpFindsTheFirstReadingAtOrAfterTheKana) {
  Company("上田商会", "うえだ");
  Company("秋山工業", "ｱｷﾔﾏ");
  Company("伊藤", "いとう");
  CompanyRow row;
  ASSERT_EQ(LoadCompanyRow(m_other, m_db, 1, 0, &row), KIT_OK);
  // The row holds ｱｷﾔﾏ, いとう, うえだ at 0 to 2. い therefore finds 1 and う finds 2, お lies past them
  // all and gives -1, and an empty kana gives 0.
  EXPECT_EQ(FindCompanyJump(row, Sj("い")), 1);
  EXPECT_EQ(FindCompanyJump(row, Sj("う")), 2);
  EXPECT_EQ(FindCompanyJump(row, Sj("お")), -1);
  EXPECT_EQ(FindCompanyJump(row, ""), 0);
}

TEST_F(CompanyRowDataTest, SettingsFallBackToRowAButKeepRowOther) {
  CompanySettings empty;
  EXPECT_EQ(NormaliseCompanySettings(empty).row, 1);
  EXPECT_EQ(NormaliseCompanySettings(empty).lower, Sj("あ"));
  EXPECT_EQ(NormaliseCompanySettings(empty).kana, Sj("カ"));
  const CompanySettings other = CompanyRowSettings(12);
  EXPECT_EQ(NormaliseCompanySettings(other).row, 12);  // its empty bounds are its own
  // An empty lower bound is valid only for row 12; row 3 without its lower bound counts as damaged
  // and becomes row 1.
  CompanySettings half = CompanyRowSettings(3);
  half.lower.clear();
  EXPECT_EQ(NormaliseCompanySettings(half).row, 1);

  CompanySettings sa = CompanyRowSettings(3);
  sa.tip = 77;
  ASSERT_TRUE(WriteCompanySettings(m_obj, m_db, sa));
  const CompanySettings back = ReadCompanySettings(m_other, m_db);
  EXPECT_EQ(back.row, 3);
  EXPECT_EQ(back.tip, 77);
  // The upper bound is the first kana of the next row, so row 3 runs from さ up to た, and the kana
  // setting holds that same kana in katakana.
  EXPECT_EQ(back.lower, Sj("さ"));
  EXPECT_EQ(back.upper, Sj("た"));
  EXPECT_EQ(back.kana, Sj("タ"));
  ASSERT_TRUE(WriteCompanySettings(m_obj, m_db, CompanyRowSettings(12)));
  EXPECT_EQ(ReadCompanySettings(m_other, m_db).row, 12);
}

}  // namespace
