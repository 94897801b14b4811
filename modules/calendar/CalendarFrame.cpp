/*
 * Puts the calendar's view into a frame window and supplies its menu and key tables. The frame
 * keeps no state of its own: a close request and an activation go straight to the view. Callers
 * get the frame as its base type and use CalendarViewOf to reach the view again.
 */
#include "CalendarFrame.h"

#include "CalendarCommands.h"
#include "CalendarView.h"
#include "Ostra.h"
#include "ViewFrame.h"

#include <QKeySequence>

namespace {

// Menu 105.
std::vector<CMenuItem> CalendarMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", CalCmd_OtherDatabase, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", CalCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", CalCmd_Export, {}}}},
      {"設定(&S)", 0,
       {{"休日設定(&O)...", CalCmd_HolidaySettings, {}},
        {"休日曜日設定(&W)...", CalCmd_WeeklyHolidays, {}},
        {"記念日登録(&A)...", CalCmd_Anniversaries, {}},
        {"開始曜日選択(&S)...", CalCmd_StartDay, {}}}},
      {"表示(&V)", 0,
       {{"3ヶ月前(&P)", CalCmd_Back3Months, {}},
        {"3ヶ月先(&N)", CalCmd_Forward3Months, {}},
        {"1年前(&B)", CalCmd_Back1Year, {}},
        {"1年先(&A)", CalCmd_Forward1Year, {}},
        {},
        {"日付指定(&D)", CalCmd_DateEntry, {}},
        {},
        {"最新の情報に更新\tF5", CalCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"月日設定のみ(&D)", CalCmd_SendMonthDay, {}},
        {"月/週/曜設定のみ(&M)", CalCmd_SendMonthWeekDay, {}},
        {"全記念日ﾃﾞｰﾀ(&A)", CalCmd_SendAll, {}}}},
      // No help viewer exists here: the item stays grey.
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", CalCmd_Help, {}}}},
  };
}

class CCalendarFrame : public CViewFrameOf<CCalendarView> {
 public:
  // In a client of 306 x 400 the month area is 286 x 380: 286 / 2 = 143 is cut to 136, a multiple
  // of 8, and 380 / 3 = 126 is already a multiple of 7.
  CCalendarFrame() : CViewFrameOf(QSize(150, 175), EActivation::kActivated) {
    // At its smallest the six months are unreadable: a first opening gives
    // each month a cell of 136 × 126 (a client area of 306 × 400).
    SetDefaultFrameSize(QSize(306, 400 + 60));
    LoadFrameTable({CalendarMenu(),
                    {},
                    {{QKeySequence(Qt::Key_F1), CalCmd_HelpKey},
                     {QKeySequence(Qt::Key_F5), CalCmd_Refresh},
                     {QKeySequence(Qt::Key_Escape), CalCmd_Escape}}});
  }

 protected:
  // CalCmd_Close ends in the same Close, so both ways out run the same closing steps.
  void OnCloseAsked() override { View()->Close(); }
  void OnFrameActivated() override { View()->PaintTitleBar(); }
};

}  // namespace

CCommandFrame* NewCalendarFrame() { return FinishModuleFrame(new CCalendarFrame); }

CCalendarView* CalendarViewOf(CCommandFrame* frame) {
  // Null or another kind of frame gives null here.
  auto* f = dynamic_cast<CCalendarFrame*>(frame);
  return f ? f->View() : nullptr;
}
