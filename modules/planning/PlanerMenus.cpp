/*
 * Describes the planning window's menus and tool bar as plain data, draws the tool icons and sorts
 * command ids. A menu entry is a text, a command id and its children; id 0 stands where a submenu
 * opens, and an empty entry divides groups. The tool bar and its icons meet through the command
 * id. Nothing is kept between calls, so each builder returns a fresh list.
 */
#include "PlanerMenus.h"

#include "PlanerCommands.h"

#include <QPainter>
#include <QPixmap>

// Apart from 256, the kind is two hex digits: the high one is the span (1 day, 2 week, 3 month),
// the low one the content (1 one-day, 2 period, 3 both, that is 1 | 2). Week with both gives 0x23.
// Zero means the command sends nothing.
int SendKindOf(UINT c) {
  switch (c) {
    case PlanerCmd_SendAllPlans: return 256;
    case PlanerCmd_SendDayOneDay: return 0x11;
    case PlanerCmd_SendWeekOneDay: return 0x21;
    case PlanerCmd_SendMonthOneDay: return 0x31;
    case PlanerCmd_SendDayPeriod: return 0x12;
    case PlanerCmd_SendWeekPeriod: return 0x22;
    case PlanerCmd_SendMonthPeriod: return 0x32;
    case PlanerCmd_SendDayBoth: return 0x13;
    case PlanerCmd_SendWeekBoth: return 0x23;
    case PlanerCmd_SendMonthBoth: return 0x33;
    default: return 0;
  }
}

bool PlanerCommandReadsRecords(UINT c) {
  switch (c) {
    case PlanerCmd_PlanImport: case PlanerCmd_PicImport: case PlanerCmd_PlanExport: case PlanerCmd_PicExport:
    case PlanerCmd_PrintPlans: case PlanerCmd_PrintDetailPlan: case PlanerCmd_PrintDay: case PlanerCmd_PrintWeek:
    case PlanerCmd_PrintMonth: case PlanerCmd_PlanOtherDatabase: case PlanerCmd_PicOtherDatabase:
    case PlanerCmd_PlanRefresh: case PlanerCmd_PicRefresh: case PlanerCmd_NewDetailPlan: case PlanerCmd_NewMilestone:
      return true;
    default:
      // Send commands are recognised through SendKindOf, so one added there counts as reading
      // records without a second entry in the list above.
      return SendKindOf(c) != 0;
  }
}

namespace {

// The ids come in the order one-day, period, both. All are UINT, so a swap still compiles but puts
// the wrong command under a text.
std::vector<CMenuItem> SendItems(UINT oneDay, UINT period, UINT both) {
  return {{"１日ｽｹｼﾞｭｰﾙのみ(&D)", oneDay, {}}, {"期間ｽｹｼﾞｭｰﾙのみ(&M)", period, {}}, {"１日/期間両方(&A)", both, {}}};
}

}  // namespace

// The two single-pane modes share their ids with PictureMenuBar, while the entry that shows both
// panes has a different id in each bar.
std::vector<CMenuItem> PlanMenuBar() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&O)", PlanerCmd_PlanOtherDatabase, {}},
        {},
        {"ﾃﾞｰﾀを作る(&B)", 0,
         {{"ﾌﾟﾗﾝ", PlanerCmd_NewPlan, {}},
          {"詳細ﾌﾟﾗﾝ", PlanerCmd_NewDetailPlan, {}},
          {"ﾏｲﾙｽﾄｰﾝ", PlanerCmd_NewMilestone, {}},
          {},
          {"一日ｽｹｼﾞｭｰﾙ", PlanerCmd_NewDaySchedule, {}},
          {"期間ｽｹｼﾞｭｰﾙ", PlanerCmd_NewPeriodSchedule, {}}}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", PlanerCmd_PlanImport, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", PlanerCmd_PlanExport, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)", PlanerCmd_PlanScreenPrint, {}},
          {},
          {"月間単位全ﾌﾟﾗﾝ印刷(&P)", PlanerCmd_PrintPlans, {}},
          {"詳細ﾌﾟﾗﾝ印刷(&D)", PlanerCmd_PrintDetailPlan, {}},
          {},
          {"１日単位ｽｹｼﾞｭｰﾙ印刷(&A)", PlanerCmd_PrintDay, {}},
          {"週間単位ｽｹｼﾞｭｰﾙ印刷(&W)", PlanerCmd_PrintWeek, {}},
          {"月間単位ｽｹｼﾞｭｰﾙ印刷(&M)", PlanerCmd_PrintMonth, {}}}},
        {},
        {"閉じる(&C)", PlanerCmd_PlanClose, {}}}},
      {"編集(&E)", 0, {{"検索", PlanerCmd_PlanSearch, {}}}},
      {"表示(&V)", 0,
       {{"ﾂｰﾙﾊﾞｰ(&T)", PlanerCmd_PlanToolBar, {}},
        {"ｶﾚﾝﾀﾞｰ(&C)", PlanerCmd_PlanCalendar, {}},
        {},
        {"長期の予定表示", PlanerCmd_ModePlans, {}},
        {"画像の時系列表示", PlanerCmd_ModePictures, {}},
        {"長期の予定表示／画像の時系列表示", PlanerCmd_ModeBoth, {}},
        {},
        {"２次時系列表示ｳｨﾝﾄﾞｳ", PlanerCmd_PlanSecondWindow, {}},
        {"ﾘｽﾄ", 0, {{"ﾌﾟﾗﾝﾘｽﾄ", PlanerCmd_PlanList, {}}, {"ｽｹｼﾞｭｰﾙﾘｽﾄ", PlanerCmd_ScheduleList, {}}}},
        {},
        {"ﾌﾟﾗﾝ/ｽｹｼﾞｭｰﾙ表示(&N)", PlanerCmd_PlansAndSchedules, {}},
        {"ﾌﾟﾗﾝのみ表示(&P)", PlanerCmd_PlansOnly, {}},
        {"ｽｹｼﾞｭｰﾙのみ表示(&C)", PlanerCmd_SchedulesOnly, {}},
        {},
        {"全ﾌﾟﾗﾝ表示(&M)", PlanerCmd_AllPlansView, {}},
        {"詳細ﾌﾟﾗﾝ表示(&S)", PlanerCmd_DetailPlansView, {}},
        {},
        {"１年前へジャンプ(&B)", PlanerCmd_PlanYearBack, {}},
        {"１年先へジャンプ(&A)", PlanerCmd_PlanYearAhead, {}},
        {},
        {"最新の情報に更新\tF5", PlanerCmd_PlanRefresh, {}}}},
      {"通信(&T)", 0,
       {{"全ﾌﾟﾗﾝﾃﾞｰﾀ送信(&A)", PlanerCmd_SendAllPlans, {}},
        {},
        {"１日単位ｽｹｼﾞｭｰﾙ送信(&D)", 0, SendItems(PlanerCmd_SendDayOneDay, PlanerCmd_SendDayPeriod, PlanerCmd_SendDayBoth)},
        {"週間単位ｽｹｼﾞｭｰﾙ送信(&E)", 0,
         SendItems(PlanerCmd_SendWeekOneDay, PlanerCmd_SendWeekPeriod, PlanerCmd_SendWeekBoth)},
        {"月間単位ｽｹｼﾞｭｰﾙ送信(&M)", 0,
         SendItems(PlanerCmd_SendMonthOneDay, PlanerCmd_SendMonthPeriod, PlanerCmd_SendMonthBoth)}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", PlanerCmd_Help, {}}}},
  };
}

// Refresh, import, export and close have ids of their own here, so a rule about such a command has
// to name both ids, as PlanerCommandReadsRecords does.
std::vector<CMenuItem> PictureMenuBar() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&O)", PlanerCmd_PicOtherDatabase, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", PlanerCmd_PicImport, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", PlanerCmd_PicExport, {}},
        {},
        {"印刷(&P)", 0, {{"画面印刷(&H)", PlanerCmd_PicScreenPrint, {}}}},
        {},
        {"閉じる(&C)", PlanerCmd_PicClose, {}}}},
      {"編集(&E)", 0, {{"検索", PlanerCmd_PicSearch, {}}}},
      {"表示(&V)", 0,
       {{"ﾂｰﾙﾊﾞｰ(&T)", PlanerCmd_PicToolBar, {}},
        {"ｶﾚﾝﾀﾞｰ(&C)", PlanerCmd_PicCalendar, {}},
        {},
        {"長期の予定表示", PlanerCmd_ModePlans, {}},
        {"画像の時系列表示", PlanerCmd_ModePictures, {}},
        {"長期の予定表示／画像の時系列表示", PlanerCmd_PicBoth, {}},
        {},
        {"２次時系列表示ｳｨﾝﾄﾞｳ", PlanerCmd_PicSecondWindow, {}},
        {"書類ﾘｽﾄ", PlanerCmd_DocumentList, {}},
        {},
        {"表示ﾓｰﾄﾞ切り替え", 0,
         {{"サムネイル(大）", PlanerCmd_IconLarge, {}},
          {"サムネイル(中）", PlanerCmd_IconMedium, {}},
          {"サムネイル（小）", PlanerCmd_IconSmall, {}},
          {"一覧表示", PlanerCmd_IconList, {}}}},
        {},
        {"１年前へジャンプ(&B)", PlanerCmd_PicYearBack, {}},
        {"１年先へジャンプ(&A)", PlanerCmd_PicYearAhead, {}},
        {},
        {"最新の情報に更新\tF5", PlanerCmd_PicRefresh, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", PlanerCmd_PicHelp, {}}}},
  };
}

// Id 0 stands between the mode buttons and the calendar. PlanerToolIcon draws for the same four
// ids; a new button needs a case there too.
std::vector<CToolButton> PlanerToolBar() {
  return {{PlanerCmd_ModePlans, "長期の予定表示", "", EToolIcon::None},
          {PlanerCmd_ModePictures, "画像の時系列表示", "", EToolIcon::None},
          {PlanerCmd_ModeBoth, "長期の予定表示／画像の時系列表示", "", EToolIcon::None},
          {0, "", "", EToolIcon::None},
          {PlanerCmd_PlanCalendar, "カレンダー", "", EToolIcon::None}};
}

QIcon PlanerToolIcon(UINT id) {
  QPixmap pixmap(23, 15);
  // A new QPixmap holds undefined pixels, so it is cleared first; an id without a case below then
  // yields a fully transparent icon.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const QColor ink(40, 40, 40), bar(0x20, 0x60, 0xC0), sky(0x80, 0xC0, 0xF0), hill(0x40, 0xA0, 0x40);
  // Bar positions follow the height, so the full icon and the half one share this code: at height
  // 13 the bars start 3 and 7 pixels down, at height 7 they start 1 and 4 down.
  auto plans = [&](const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(ink);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int h = r.height();
    p.fillRect(QRect(r.left() + 3, r.top() + h / 4, r.width() / 2, 2), bar);
    p.fillRect(QRect(r.left() + r.width() / 3, r.top() + h * 3 / 5, r.width() / 2, 2), bar);
  };
  auto picture = [&](const QRect& r) {
    p.fillRect(r, sky);
    p.setPen(ink);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setBrush(hill);
    p.setPen(Qt::NoPen);
    // As tall as the picture but starting halfway down, the ellipse runs past the pixmap's lower
    // edge, which cuts it to a hill.
    p.drawEllipse(QRect(r.left() + 2, r.top() + r.height() / 2, r.width() - 4, r.height()));
  };
  switch (id) {
    case PlanerCmd_ModePlans: plans(QRect(1, 1, 21, 13)); break;
    case PlanerCmd_ModePictures: picture(QRect(1, 1, 21, 13)); break;
    case PlanerCmd_ModeBoth:
      p.setClipRect(QRect(0, 0, 23, 15));
      // The halves take rows 0 to 6 and 8 to 14, leaving row 7 clear. Plans go first: picture
      // leaves its green brush set, and drawRect in plans would fill the white area with it.
      plans(QRect(1, 0, 21, 7));
      picture(QRect(1, 8, 21, 7));
      break;
    case PlanerCmd_PlanCalendar:
      p.fillRect(QRect(4, 1, 15, 13), Qt::white);
      p.setPen(ink);
      p.drawRect(QRect(4, 1, 14, 12));
      p.fillRect(QRect(4, 1, 15, 3), QColor(0xC0, 0x30, 0x30));
      for (int x = 7; x < 18; x += 3)
        for (int y = 6; y < 13; y += 3) p.drawPoint(x, y);
      break;
    default: break;
  }
  return QIcon(pixmap);
}
