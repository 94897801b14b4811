// Every command of the calendar's menu bar chosen once from the menu as a
// person does, with what it must do to the window and what reached the
// host; and the window's own keys pressed once.
#include "CalendarCommands.h"
#include "CalendarDays.h"
#include "CalendarFrame.h"
#include "CalendarTestHost.h"
#include "CalendarView.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "DateInputDialog.h"
#include "HostIds.h"
#include "QuenbyApp.h"
#include "UserWay.h"
#include "WhenModal.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QWizard>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace calendartest {
namespace {

using korvtest::WhenModal;

class CalendarCommandTable : public CalendarWindowDb {
 protected:
  void SetUp() override {
    CalendarWindowDb::SetUp();
    // An organizer link over the cable, so that every send is offered.
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
    GetPartsApp()->WriteProfileInt("CommProp", "LineType", 1);
  }
  void TearDown() override {
    GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
    GetPartsApp()->WriteProfileInt("CommProp", "LineType", 0);
    CalendarWindowDb::TearDown();
  }
  CCalendarView* Open() {
    CCalendarView* v = OpenCalendar();
    QApplication::processEvents();
    return v;
  }
  bool Greyed(UINT id) {
    bool enabled = true, on = false;
    return userway::MenuItemState(m_frame, id, &enabled, &on) && !enabled;
  }
  // The date typed over the field's text and confirmed with Return.
  static void EnterDateWhenAsked(const QString& date) {
    WhenModal<CDateInputDialog>([date](CDateInputDialog* dialog) {
      const bool typed = userway::PressKeys(dialog, QKeySequence(QKeySequence::SelectAll)) &&
                         userway::TypeText(dialog, date) && userway::PressKeys(dialog, QKeySequence(Qt::Key_Return));
      if (!typed || dialog->isVisible()) dialog->reject();
    });
  }
  bool LastSent(std::vector<uint32_t> want) const {
    if (m_seen.sent.empty()) return false;
    std::vector<uint32_t> got = m_seen.sent.back();
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    return got == want;
  }
};

TEST_F(CalendarCommandTable, EveryCommandWorksFromTheMenu) {
  const CPIMTime may20(1980, 5, 20, 0, 0, 0);
  const uint32_t dated = static_cast<uint32_t>(PutAnniversary(&may20, 0));
  const uint32_t byWeekday = static_cast<uint32_t>(PutAnniversary(nullptr, 0));
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->FirstMonth(), Day(1998, 4, 1));
  // Help has no viewer here, and the calendar has nothing of its own to read
  // again (change notices keep it current): both stay greyed.
  EXPECT_TRUE(Greyed(CalCmd_Help));
  EXPECT_TRUE(Greyed(CalCmd_Refresh));
  size_t settings = 0;
  const auto countSettings = [&] { settings = m_seen.settings.size(); };
  const auto askedSettings = [&](int32_t which) {
    return m_seen.settings.size() == settings + 1 && m_seen.settings.back() == which;
  };
  const std::vector<userway::CCommandCase> cases = {
      {CalCmd_Forward3Months, "shows three months later", {},
       [&] { return view->FirstMonth() == Day(1998, 7, 1); }},
      {CalCmd_Back3Months, "shows three months earlier", {}, [&] { return view->FirstMonth() == Day(1998, 4, 1); }},
      {CalCmd_Forward1Year, "shows a year later", {}, [&] { return view->FirstMonth() == Day(1999, 4, 1); }},
      {CalCmd_Back1Year, "shows a year earlier", {}, [&] { return view->FirstMonth() == Day(1998, 4, 1); }},
      {CalCmd_DateEntry, "goes to the date typed and picks it", [] { EnterDateWhenAsked(QStringLiteral("2000/2/1")); },
       [&] {
         return view->FirstMonth() == Day(2000, 1, 1) && !m_seen.selectedDates.empty() &&
                m_seen.selectedDates.back() == std::array<int32_t, 3>{2000, 2, 1};
       }},
      {CalCmd_HolidaySettings, "opens the holiday settings", countSettings, [&] { return askedSettings(0x10001); }},
      {CalCmd_WeeklyHolidays, "opens the weekly holiday settings", countSettings,
       [&] { return askedSettings(0x10001); }},
      {CalCmd_Anniversaries, "opens the anniversary settings", countSettings, [&] { return askedSettings(0x10001); }},
      {CalCmd_StartDay, "opens the first weekday's setting", countSettings, [&] { return askedSettings(0); }},
      {CalCmd_SendMonthDay, "sends the anniversaries with a date", {}, [&] { return LastSent({dated}); }},
      // As the month-day send: the records with a readable date.
      {CalCmd_SendMonthWeekDay, "sends the anniversaries with a date", [&] { m_seen.sent.clear(); },
       [&] { return LastSent({dated}); }},
      {CalCmd_SendAll, "sends every anniversary", {}, [&] { return LastSent({dated, byWeekday}); }},
      {CalCmd_Import, "starts the import wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {CalCmd_Export, "starts the export wizard", [&] { CancelNextWizard(); },
       [&] { return m_wizardTitle.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {CalCmd_OtherDatabase, "opens the calendar of the database chosen", [&] { ChooseInNextDatabaseChoice(second); },
       [&] {
         return !m_log.opened.empty() && m_log.opened.back().method == HostMethod_OpenWindow &&
                m_log.opened.back().db == second && m_log.opened.back().kind == WindowKind_Calendar;
       }},
  };
  userway::ExpectCommandsWork(m_frame, cases);
  EXPECT_TRUE(m_boxes.empty());
}

// The calendar's keys (F1 help, F5, Esc) have nothing to do here: pressed,
// they change nothing, open nothing and say nothing.
TEST_F(CalendarCommandTable, ItsKeysDoNothing) {
  CCalendarView* view = Open();
  ASSERT_NE(view, nullptr);
  for (Qt::Key key : {Qt::Key_F1, Qt::Key_F5, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    QString why;
    ASSERT_TRUE(userway::PressKeys(m_frame, QKeySequence(key), &why)) << why.toStdString();
    EXPECT_EQ(view->FirstMonth(), Day(1998, 4, 1));
    EXPECT_TRUE(m_frame->isVisible());
  }
  EXPECT_TRUE(m_log.opened.empty());
  EXPECT_EQ(m_log.closed, 0);
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
}  // namespace calendartest
