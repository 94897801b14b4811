// The pop-up date picker on a combo box: picking, clearing, and a day the
// calendar cannot accept.
#include "PIMPopCal.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "OwnerWindow.h"
#include "PIMDColor.h"
#include "QuenbyTestDb.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>

namespace {

using quenbytest::OwnerWindow;

class PopCal : public ::testing::Test {
 protected:
  void SetUp() override {
    m_combo = new QComboBox(&m_owner);
    m_combo->setGeometry(10, 10, 160, 24);
    ASSERT_TRUE(m_cal.Attach(m_combo));
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
  }
  // Clicks a day of the shown calendar page.
  void ClickDay(int year, int month, int day) {
    QCalendarWidget* cal = m_cal.GetCalendarWidget();
    cal->setCurrentPage(year, month);
    emit cal->clicked(QDate(year, month, day));
  }

  OwnerWindow m_owner;
  QComboBox* m_combo = nullptr;
  CPIMPopCal m_cal;
};

TEST_F(PopCal, APickedDayIsShownAndReportedAndClearingEmptiesThePicker) {
  QSignalSpy changed(&m_cal, &CPIMPopCal::selChanged);
  m_cal.SetDate(CPIMTime(1998, 5, 6, 13, 30, 0));
  CPIMTime got;
  ASSERT_TRUE(m_cal.GetDate(got));
  EXPECT_EQ(got, CPIMTime(1998, 5, 6, 0, 0, 0));
  EXPECT_EQ(ToCp932(m_combo->currentText()), CPIMTime(1998, 5, 6, 0, 0, 0).Format("%PIMDATE"));

  QTest::mouseClick(m_combo, Qt::LeftButton);
  ASSERT_TRUE(m_cal.IsCalendarShown());
  EXPECT_EQ(m_cal.GetCalendarWidget()->selectedDate(), QDate(1998, 5, 6));
  ClickDay(1998, 5, 20);
  EXPECT_FALSE(m_cal.IsCalendarShown());
  ASSERT_TRUE(m_cal.GetDate(got));
  EXPECT_EQ(got, CPIMTime(1998, 5, 20, 0, 0, 0));
  EXPECT_EQ(changed.count(), 1);

  m_cal.SetClearBtnState(1);
  m_cal.ShowCalendar();
  QTest::mouseClick(m_cal.GetClearButton(), Qt::LeftButton);
  EXPECT_FALSE(m_cal.GetDate(got));
  EXPECT_TRUE(m_combo->currentText().isEmpty());
  EXPECT_EQ(changed.count(), 2);

  m_cal.SetDate(CPIMTime(int64_t{0}));
  EXPECT_FALSE(m_cal.GetDate(got));
}

TEST_F(PopCal, ADayOutsideTheYearsItAcceptsIsRefusedToTheParent) {
  QSignalSpy changed(&m_cal, &CPIMPopCal::selChanged);
  m_cal.SetDate(CPIMTime(2099, 12, 1, 0, 0, 0));
  m_cal.ShowCalendar();
  ClickDay(2100, 1, 3);
  ASSERT_EQ(m_owner.Of(26).size(), 1u);
  EXPECT_EQ(m_owner.Of(26)[0].wParam, reinterpret_cast<WPARAM>(m_combo));
  CPIMTime got;
  ASSERT_TRUE(m_cal.GetDate(got));
  EXPECT_EQ(got, CPIMTime(2099, 12, 1, 0, 0, 0));  // the picker keeps its date
  EXPECT_EQ(changed.count(), 0);

  ClickDay(1900, 12, 31);
  EXPECT_EQ(m_owner.Of(26).size(), 2u);
  ClickDay(1901, 1, 1);
  EXPECT_EQ(m_owner.Of(26).size(), 2u);
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace

namespace {

class PopCalHolidays : public quenbytest::SeededDb {};

TEST_F(PopCalHolidays, TheDatabasesHolidaysAreShownInTheHolidayColour) {
  QWidget owner;
  auto* combo = new QComboBox(&owner);
  CPIMPopCal cal;
  ASSERT_TRUE(cal.Attach(combo));
  cal.InitCalendar(m_db, &m_obj, 1);
  EXPECT_FALSE(cal.GetClearButton()->isHidden());
  cal.SetDate(CPIMTime(2024, 1, 10, 0, 0, 0));
  cal.ShowCalendar();
  QCalendarWidget* page = cal.GetCalendarWidget();
  const COLORREF holiday = CPIMDColor().GetHolidayColor();
  EXPECT_EQ(ToColorRef(page->dateTextFormat(QDate(2024, 1, 15)).foreground().color()), holiday);
  EXPECT_FALSE(page->dateTextFormat(QDate(2024, 1, 16)).hasProperty(QTextFormat::ForegroundBrush));
  // Turning the page colours the new month and forgets the old one.
  page->setCurrentPage(2024, 2);
  EXPECT_EQ(ToColorRef(page->dateTextFormat(QDate(2024, 2, 11)).foreground().color()), holiday);
  EXPECT_FALSE(page->dateTextFormat(QDate(2024, 1, 15)).hasProperty(QTextFormat::ForegroundBrush));
}

}  // namespace
