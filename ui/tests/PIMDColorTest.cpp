// Holidays, anniversaries and weekly holidays of a seeded database.
#include "QuenbyTestDb.h"

#include "CodePage.h"
#include "PIMDColor.h"
#include "PIMTime.h"
#include "QuenbyApp.h"
#include "Sql.h"

namespace {

using namespace quenbytest;

class DateColors : public SeededDb {
 protected:
  void SetUp() override {
    SeededDb::SetUp();
    ASSERT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_ANNIVERSARY), KIT_OK);
    // The second Monday of January, a day off, by weekday rule.
    Put(TIPFLAG_ANNIVERSARY, [&] { return m_obj.SetDate() && m_obj.SetDayofWeek("010202") && m_obj.SetHoliday(1); });
    // A yearly anniversary that is no day off.
    Put(TIPFLAG_ANNIVERSARY, [&] { return m_obj.SetDate(CPIMTime(1996, 1, 20, 0, 0, 0)) && m_obj.SetHoliday(0); });
    // A holiday of one year only.
    Put(TIPFLAG_HOLIDAY, [&] { return m_obj.SetDate(CPIMTime(2024, 1, 25, 0, 0, 0)); });
    ASSERT_EQ(m_obj.FukuroClose(m_db, FUKURO_ANNIVERSARY), KIT_OK);
  }

  template <class Fill>
  void Put(uint16_t kind, Fill fill) {
    ASSERT_TRUE(m_obj.SetTipID(0));
    ASSERT_TRUE(m_obj.SetTipFlag(kind));
    ASSERT_TRUE(fill());
    ASSERT_TRUE(m_obj.SetMemo(Utf8ToCp932("記念日")));
    int32_t id = 0;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ANNIVERSARY, &id), KIT_OK);
  }

  static uint32_t Bits(std::initializer_list<int> days) {
    uint32_t b = 0;
    for (int d : days) b |= 1u << (d - 1);
    return b;
  }
};

TEST_F(DateColors, HolidayBitsOfJanuary) {
  // Seeded: 1 January and the second Monday. Added: the second Monday
  // again, and the 25th of 2024 only.
  EXPECT_EQ(GetHolidayOfMonthBit(m_db, &m_obj, 2024, 1), Bits({1, 8, 25}));
  EXPECT_EQ(GetHolidayOfMonthBit(m_db, &m_obj, 2025, 1), Bits({1, 13}));
  EXPECT_EQ(GetHolidayOfMonthBit(m_db, &m_obj, 2024, 2), Bits({11, 23}));
  EXPECT_EQ(GetHolidayOfMonthBit(m_db, &m_obj, 2024, 3), Bits({20}));  // the dated 春分の日
  EXPECT_EQ(GetHolidayOfMonthBit(m_db, &m_obj, 2024, 13), 0u);
  EXPECT_EQ(GetHolidayOfMonthBit(m_db + 99, &m_obj, 2024, 1), 0u);
}

TEST_F(DateColors, DateColorsAndWeeklyHolidays) {
  const COLORREF holiday = GetPartsApp()->GetHolidayColor();
  const COLORREF anniversary = CPIMDColor::GetAnniversaryColor();
  ASSERT_NE(holiday, anniversary);
  {
    CPIMDColor colors;
    auto at = [&](int y, int m, int d) { return colors.GetDateColor(m_db, &m_obj, CPIMTime(y, m, d, 12, 0, 0)); };
    EXPECT_EQ(at(2024, 1, 1), holiday);
    EXPECT_EQ(at(2024, 1, 20), anniversary);  // a Saturday, no day off
    EXPECT_EQ(at(2024, 1, 21), holiday);      // a Sunday
    EXPECT_EQ(at(2024, 1, 22), 0u);
    EXPECT_EQ(at(2024, 1, 25), holiday);
    EXPECT_EQ(at(2025, 1, 25), 0u);  // another month read by the same object
    EXPECT_EQ(colors.GetWeeklyHolidayStatus(m_db, &m_obj, 0), 1);
    EXPECT_EQ(colors.GetWeeklyHolidayStatus(m_db, &m_obj, 6), 0);
  }
  // Saturdays become weekly holidays too; the setting is the database's.
  ASSERT_TRUE(CPIMDColor::WriteWeeklyHolidays(m_db, &m_obj, 0x41));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CPIMDColor colors;
  EXPECT_EQ(colors.GetWeeklyHolidayStatus(m_db, &other, 6), 1);
  EXPECT_EQ(colors.GetDateColor(m_db, &other, CPIMTime(2024, 1, 20, 0, 0, 0)), holiday);
  EXPECT_EQ(colors.GetDateColor(m_db, &other, CPIMTime(2024, 1, 22, 0, 0, 0)), 0u);
  other.End();
}

// One object asked for the colours of January 2024 (as a print asks day by day), its month's read failing at
// each statement in turn: a day answered from a read that failed is told, and the next ask reads the month
// again, so that every day after it has its colour. (The month read with a failure was kept as the month's: a
// printed month without its holidays, and no word.)
TEST_F(DateColors, AMonthReadWithAFailureIsToldAndReadAgain) {
  const COLORREF holiday = GetPartsApp()->GetHolidayColor();
  const COLORREF anniversary = CPIMDColor::GetAnniversaryColor();
  const struct {
    int day;
    COLORREF colour;
  } days[] = {{1, holiday}, {8, holiday}, {20, anniversary}, {25, holiday}};
  bool told = false;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200) << "no end to the statements";
    CPIMDColor colours;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    const COLORREF first = colours.GetDateColor(m_db, &m_obj, CPIMTime(2024, 1, 1, 0, 0, 0));
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    if (colours.TakeReadFailure()) {
      told = true;
    } else {
      EXPECT_EQ(first, holiday);
    }
    for (const auto& d : days)
      EXPECT_EQ(colours.GetDateColor(m_db, &m_obj, CPIMTime(2024, 1, d.day, 0, 0, 0)), d.colour) << d.day;
    EXPECT_FALSE(colours.TakeReadFailure());
    if (ran < n) break;
  }
  EXPECT_TRUE(told);
}

TEST(DateBuffer, FreshIsEmptyAndAssignmentCopiesEveryEntry) {
  CDateBuffer a;
  EXPECT_NE(a.IsEmpty(), 0);
  EXPECT_EQ(a.GetRestRoom(), 190);
  for (int i = 0; i < 190; ++i) ASSERT_TRUE(a.Add(DATECOLORENTRY{1, 0x204, i + 1, CPIMTime(int64_t{86400} * i), 5}));
  EXPECT_FALSE(a.Add(DATECOLORENTRY{}));
  EXPECT_EQ(a.GetRestRoom(), 0);
  CDateBuffer b;
  b = a;
  EXPECT_EQ(b.GetCount(), 190);
  EXPECT_EQ(b.GetAt(189).id, 190);
  EXPECT_EQ(b.GetAt(189).date, a.GetAt(189).date);
}

TEST(MonthColors, FromTheColourTableAndItsProfile) {
  CPIMDColor colors;
  CQuenbyApp* app = GetPartsApp();
  EXPECT_EQ(colors.GetMonthColor(1), 0xFF66FFu);
  EXPECT_EQ(app->GetMonthColor(12), 0xFF99CCu);
  EXPECT_EQ(app->GetMonthColor(13), 0u);
  ASSERT_TRUE(app->WriteProfileInt("Main", "MonthColor03", 0x123456));
  EXPECT_EQ(colors.GetMonthColor(3), 0x123456u);
  EXPECT_EQ(colors.GetMonthFrameColor(3), RGB(0x56 * 2 / 3, 0x34 * 2 / 3, 0x12 * 2 / 3));
  EXPECT_EQ(app->GetAddressBaseColor(1), 0x99FF99u);
  EXPECT_EQ(app->GetAddressBaseColor(2), 0xFFCCCCu);
  EXPECT_EQ(app->GetAddressBaseColor(3), 0x808000u);
  EXPECT_EQ(app->GetAddressBaseColor(4), 0u);
}

}  // namespace
