// The pop-up date picker on a combo box: picking, clearing, and a day the
// calendar cannot accept; its language and its first weekday.
#include "PIMPopCal.h"

#include "CalendarStartDay.h"
#include "CodePage.h"
#include "ColorRef.h"
#include "OwnerWindow.h"
#include "PIMDColor.h"
#include "QuenbyApp.h"
#include "QuenbyTestDb.h"
#include "SuiteLanguage.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

using quenbytest::OwnerWindow;

// Attaches the picker to a combo box inside a shown owner window that records the messages sent to
// it. The tests set a date, open the calendar and click a day or the clear button, then compare
// the stored date, the combo box's text and the number of selChanged signals. Further tests read
// holiday colours from a seeded database and check that the day header follows the application's
// first weekday, even in calendars made earlier.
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
    // Emitting the calendar's own signal hands over the exact date without locating its cell on
    // the page.
    Q_EMIT cal->clicked(QDate(year, month, day));
  }

  // Members are destroyed in reverse order, so the picker goes before the owner window, whose
  // child the combo box is.
  OwnerWindow m_owner;
  QComboBox* m_combo = nullptr;
  CPIMPopCal m_cal;
};

TEST_F(PopCal, APickedDayIsShownAndReportedAndClearingEmptiesThePicker) {
  QSignalSpy changed(&m_cal, &CPIMPopCal::selChanged);
  m_cal.SetDate(CPIMTime(1998, 5, 6, 13, 30, 0));
  CPIMTime got;
  ASSERT_TRUE(m_cal.GetDate(got));
  // The time of day is dropped: 13:30 went in, midnight comes back.
  EXPECT_EQ(got, CPIMTime(1998, 5, 6, 0, 0, 0));
  EXPECT_EQ(ToCp932(m_combo->currentText()), CPIMTime(1998, 5, 6, 0, 0, 0).Format("%PIMDATE"));

  QTest::mouseClick(m_combo, Qt::LeftButton);
  ASSERT_TRUE(m_cal.IsCalendarShown());
  EXPECT_EQ(m_cal.GetCalendarWidget()->selectedDate(), QDate(1998, 5, 6));
  ClickDay(1998, 5, 20);
  EXPECT_FALSE(m_cal.IsCalendarShown());
  ASSERT_TRUE(m_cal.GetDate(got));
  EXPECT_EQ(got, CPIMTime(1998, 5, 20, 0, 0, 0));
  // One signal for the click alone; the SetDate call above, made with the spy already listening,
  // sent none.
  EXPECT_EQ(changed.count(), 1);

  m_cal.SetClearBtnState(1);
  m_cal.ShowCalendar();
  QTest::mouseClick(m_cal.GetClearButton(), Qt::LeftButton);
  EXPECT_FALSE(m_cal.GetDate(got));
  EXPECT_TRUE(m_combo->currentText().isEmpty());
  EXPECT_EQ(changed.count(), 2);

  // A zero time stands for no date, so the cleared picker stays empty.
  m_cal.SetDate(CPIMTime(int64_t{0}));
  EXPECT_FALSE(m_cal.GetDate(got));
}

TEST_F(PopCal, ADayOutsideTheYearsItAcceptsIsRefusedToTheParent) {
  QSignalSpy changed(&m_cal, &CPIMPopCal::selChanged);
  m_cal.SetDate(CPIMTime(2099, 12, 1, 0, 0, 0));
  m_cal.ShowCalendar();
  ClickDay(2100, 1, 3);
  ASSERT_EQ(m_owner.Of(26).size(), 1u);
  // The refusal reaches the owner as message 26, with the combo box's pointer in wParam to tell
  // which picker it came from.
  EXPECT_EQ(m_owner.Of(26)[0].wParam, reinterpret_cast<WPARAM>(m_combo));
  CPIMTime got;
  ASSERT_TRUE(m_cal.GetDate(got));
  EXPECT_EQ(got, CPIMTime(2099, 12, 1, 0, 0, 0));  // the picker keeps its date
  EXPECT_EQ(changed.count(), 0);

  ClickDay(1900, 12, 31);
  EXPECT_EQ(m_owner.Of(26).size(), 2u);
  // The first day accepted: the refusal count stays at two and selChanged fires for the first
  // time, whereas 31 December 1900, one day earlier, was refused.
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
  // 成人の日, the second Monday.
  EXPECT_EQ(ToColorRef(page->dateTextFormat(QDate(2024, 1, 8)).foreground().color()), holiday);
  // An ordinary Tuesday must have no foreground set at all, which hasProperty can tell apart from
  // a colour that merely looks like the default.
  EXPECT_FALSE(page->dateTextFormat(QDate(2024, 1, 16)).hasProperty(QTextFormat::ForegroundBrush));
  // Turning the page colours the new month and forgets the old one.
  page->setCurrentPage(2024, 2);
  // This day is a Sunday, but dateTextFormat returns only what was set for the date itself, so
  // weekday colouring cannot satisfy the check.
  EXPECT_EQ(ToColorRef(page->dateTextFormat(QDate(2024, 2, 11)).foreground().color()), holiday);
  EXPECT_FALSE(page->dateTextFormat(QDate(2024, 1, 8)).hasProperty(QTextFormat::ForegroundBrush));
}

}  // namespace

namespace {

// The calendar's day-name header, column by column.
QStringList DayHeader(QCalendarWidget* calendar) {
  // The view is found by Qt's internal object name. Row 0 of its model holds the day names, and
  // column 0 is the first weekday only while week numbers are not shown.
  auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  QStringList names;
  if (!view) return names;
  for (int column = 0; column < 7; ++column)
    names << view->model()->index(0, column).data().toString();
  return names;
}

TEST(CalendarLanguage, DatePopUpsSpeakJapaneseAndStartOnTheSuitesFirstWeekday) {
  const CSuiteLanguage language;  // as the program does at start
  EXPECT_TRUE(language.QtTranslated());
  // The application counts weekdays from Sunday as 1, Qt from Monday as 1. So 1, 2 and 7 here must
  // come out as Qt's Sunday (7), Monday (1) and Saturday (6).
  ASSERT_TRUE(GetPartsApp()->SetStartDayOfWeek(1));
  QWidget owner;
  auto* combo = new QComboBox(&owner);
  CPIMPopCal popup;
  ASSERT_TRUE(popup.Attach(combo));
  auto* dateEdit = new QDateEdit(&owner);
  FollowStartDayOfWeek(dateEdit);
  owner.show();
  popup.SetDate(CPIMTime(2026, 12, 14, 0, 0, 0));
  QTest::mouseClick(combo, Qt::LeftButton);
  QCalendarWidget* calendar = popup.GetCalendarWidget();
  ASSERT_TRUE(popup.IsCalendarShown());

  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), QStringLiteral("12月"));
  const QDialogButtonBox buttons(QDialogButtonBox::Cancel);  // Qt's own words, translated
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));

  const QStringList fromSunday{"日", "月", "火", "水", "木", "金", "土"};
  EXPECT_EQ(DayHeader(calendar), fromSunday);
  EXPECT_EQ(dateEdit->calendarWidget()->firstDayOfWeek(), Qt::Sunday);

  // The host changes the first weekday: open calendars follow.
  ASSERT_TRUE(GetPartsApp()->SetStartDayOfWeek(2));
  EXPECT_EQ(DayHeader(calendar), (QStringList{"月", "火", "水", "木", "金", "土", "日"}));
  EXPECT_EQ(dateEdit->calendarWidget()->firstDayOfWeek(), Qt::Monday);
  ASSERT_TRUE(GetPartsApp()->SetStartDayOfWeek(7));
  EXPECT_EQ(DayHeader(calendar).first(), QStringLiteral("土"));
  EXPECT_EQ(dateEdit->calendarWidget()->firstDayOfWeek(), Qt::Saturday);
}

}  // namespace
