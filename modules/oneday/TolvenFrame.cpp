#include "TolvenFrame.h"

#include "Ostra.h"
#include "PIMToolBar.h"
#include "TolvenCommands.h"
#include "TolvenView.h"
#include "ViewFrame.h"

#include <QKeySequence>

namespace {

// Menu 111. The suite put it into the window's system menu; here the
// frame's menu bar carries it, with the states the view gives when a menu
// opens.
std::vector<CMenuItem> OneDayMenu() {
  const auto sendItems = [](UINT oneDay, UINT period, UINT both) {
    return std::vector<CMenuItem>{{"１日ｽｹｼﾞｭｰﾙのみ(&D)", oneDay, {}},
                                  {"期間ｽｹｼﾞｭｰﾙのみ(&M)", period, {}},
                                  {"１日/期間両方(&A)", both, {}}};
  };
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", DayCmd_OtherDatabase, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", DayCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", DayCmd_Export, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)", DayCmd_PrintScreen, {}},
          {},
          {"１日単位ｽｹｼﾞｭｰﾙ印刷(&A)", DayCmd_PrintDay, {}},
          {"週間単位ｽｹｼﾞｭｰﾙ印刷(&W)", DayCmd_PrintWeek, {}},
          {"月間単位ｽｹｼﾞｭｰﾙ印刷(&M)", DayCmd_PrintMonth, {}}}}}},
      {"編集(&E)", 0,
       {{"備考のﾃﾞｰﾀを開く(&O)", DayCmd_OpenRemarks, {}},
        {"備考のﾃﾞｰﾀ削除(D)\tDel", DayCmd_RemoveRemarks, {}},
        {},
        {"検索", DayCmd_Search, {}}}},
      {"表示(&D)", 0,
       {{"前日(&B)", DayCmd_PreviousDay, {}},
        {"翌日(&A)", DayCmd_NextDay, {}},
        {"今日(&T)", DayCmd_Today, {}},
        {},
        {"備考/ｱｸｼｮﾝﾘｽﾄ表示(&N)", DayCmd_ViewBoth, {}},
        {"備考のみ表示(&V)", DayCmd_ViewRemarks, {}},
        {"ｱｸｼｮﾝﾘｽﾄのみ表示(&C)", DayCmd_ViewActions, {}},
        {},
        {"表示ﾓｰﾄﾞ切り替え(&H)", 0,
         {{"サムネイル（中）", DayCmd_DisplayMedium, {}},
          {"サムネイル（小）", DayCmd_DisplaySmall, {}},
          {"一覧表示", DayCmd_DisplayList, {}}}},
        {},
        {"最新の情報に更新\tF5", DayCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"１日単位ｽｹｼﾞｭｰﾙ送信(&D)", 0, sendItems(DayCmd_SendDayOneDay, DayCmd_SendDayPeriod, DayCmd_SendDayBoth)},
        {"週間単位ｽｹｼﾞｭｰﾙ送信(&E)", 0,
         sendItems(DayCmd_SendWeekOneDay, DayCmd_SendWeekPeriod, DayCmd_SendWeekBoth)},
        {"月間単位ｽｹｼﾞｭｰﾙ送信(&M)", 0,
         sendItems(DayCmd_SendMonthOneDay, DayCmd_SendMonthPeriod, DayCmd_SendMonthBoth)}}},
      // No help viewer exists here: the item stays grey.
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", DayCmd_Help, {}}}},
  };
}

class COneDayFrame : public CViewFrameOf<CTolvenView> {
 public:
  COneDayFrame() : CViewFrameOf(QSize(380, 240), EActivation::kActivated) {
    // At its smallest the panes are slivers: a first opening gets room.
    SetDefaultFrameSize(QSize(640, 480));
    setWindowTitle(QStringLiteral("１日の予定表示"));
    // Of the window's keys only help and refresh have handlers; the edit
    // and pane-switch keys reach none and do nothing.
    LoadFrameTable(
        {OneDayMenu(), {}, {{QKeySequence(Qt::Key_F1), DayCmd_HelpKey}, {QKeySequence(Qt::Key_F5), DayCmd_Refresh}}});
    ToolBar()->hide();  // the window's buttons are its own picture buttons
  }

 protected:
  void OnCloseAsked() override { View()->CloseWindow(); }
  void OnFrameActivated() override { View()->PaintTitleBar(); }
};

}  // namespace

CCommandFrame* NewOneDayFrame() { return FinishModuleFrame(new COneDayFrame); }

CTolvenView* OneDayViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<COneDayFrame*>(frame);
  return f ? f->View() : nullptr;
}
