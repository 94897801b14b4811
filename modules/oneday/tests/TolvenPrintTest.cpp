// The one-day window's print of a crowded day, chosen through its menu.
#include "CommandFrame.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "ModuleWindows.h"
#include "PrintProgress.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "TolvenCommands.h"
#include "TolvenFrame.h"
#include "TolvenView.h"
#include "TolvenViewTestDb.h"
#include "UserWay.h"

#include <QPrinter>

#include <string>

namespace tolventest {
namespace {

class TolvenPrint : public korvtest::ModuleWindows<TolvenDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    GetPartsApp()->SetCurrentDate(m_day);
  }
  CTolvenView* Open() { return OpenWindow(NewOneDayFrame, OneDayViewOf); }
  static CCommandFrame* FrameOf(CTolvenView* v) { return static_cast<CCommandFrame*>(v->parentWidget()); }

  CPIMTime m_day = CPIMTime(2025, 6, 15, 0, 0, 0);
};

// A day of two full pages (50 period schedules, 25 rows a page) prints on
// two pages from one read of the day, made on its first page: a period
// schedule another program stores on the day while the first page is
// drawn does not push a row onto a third page.
TEST_F(TolvenPrint, ADayOfTwoPagesPrintsWhatItReadOnItsFirstPage) {
  for (int i = 0; i < 50; ++i) PutPeriod(m_day, m_day, "期間" + std::to_string(i));
  CTolvenView* view = Open();
  ASSERT_NE(view, nullptr);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  bool stored = false;
  SetPrintBoxMoment(0);
  SetPrintProgressHook([&](int page) {
    if (page != 2) return;
    ASSERT_TRUE(other.SetTipFlag(TIPFLAG_PERIODSCHEDULE));
    ASSERT_TRUE(other.SetStartTime(m_day.CalculateDate(-3), 1));
    ASSERT_TRUE(other.SetEndTime(m_day, 1));
    ASSERT_EQ(other.FukuroLockOpen(m_db, FUKURO_PERIODSCHEDULE), KIT_OK);
    int32_t id = 0;
    stored = other.PutTip(m_db, FUKURO_PERIODSCHEDULE, &id) == KIT_OK;
    other.FukuroClose(m_db, FUKURO_PERIODSCHEDULE);
  });
  const std::string pdf = korvtest::TestDir() + "/day.pdf";
  printtest::CPdfChoice choice(pdf);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(view), DayCmd_PrintDay, &why)) << why.toStdString();
  SetPrintProgressHook(nullptr);
  SetPrintBoxMoment(-1);
  other.End();
  EXPECT_TRUE(stored);
  EXPECT_TRUE(choice.warnings.empty());
  EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), 2);
}

}  // namespace
}  // namespace tolventest
