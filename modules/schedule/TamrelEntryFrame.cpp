/*
 * Builds the window frame for a single schedule entry around CTamrelView. EntryMenu describes the
 * menu tree and EntryMinimum picks the smallest size from the screen's font scale; the frame's
 * constructor passes both on together with the tool bar and the key table. Menus, tool bar and
 * keys name the same EntryCmd_ values, so one command can be reached by several routes. The frame
 * class is local to the file: other code creates it through NewTamrelFrame and gets at its view
 * through EntryViewOf.
 */
#include "Ostra.h"
#include "TamrelCommands.h"
#include "TamrelFrames.h"
#include "TamrelView.h"
#include "ViewFrame.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

namespace {

// Menu 114.
std::vector<CMenuItem> EntryMenu() {
  // A pop-up has command 0 and its items in the third member; a leaf has its command and an empty
  // list. The text after a tab is the shortcut as shown to the user.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"新規作成(&N)\tCtrl+N", EntryCmd_New, {}},
        {"登録(&S)\tCtrl+S", EntryCmd_Store, {}},
        {"繰り返し登録(&R)...", EntryCmd_Repeat, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&Ｉ)", EntryCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", EntryCmd_Export, {}},
        {},
        {"複製(&D)", EntryCmd_Duplicate, {}},
        {"削除(&E)", EntryCmd_Delete, {}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", EntryCmd_PutOnBoard, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", EntryCmd_PrintScreen, {}}, {"詳細印刷(&P)...", EntryCmd_PrintDetail, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", EntryCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", EntryCmd_Undo, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", EntryCmd_Cut, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", EntryCmd_Copy, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", EntryCmd_Paste, {}},
        {},
        {"すべてを選択(&L)\tCtrl+A", EntryCmd_SelectAll, {}},
        {},
        {"ﾘﾝｸﾃﾞｰﾀを開く(&O)", EntryCmd_OpenLinks, {}},
        {"ﾘﾝｸﾃﾞｰﾀ削除\tDel", EntryCmd_RemoveLinks, {}},
        {},
        {"検索", EntryCmd_Search, {}}}},
      {"設定(&S)", 0,
       {{"１日ｽｹｼﾞｭｰﾙ(&D)", EntryCmd_DayMode, {}},
        {"期間ｽｹｼﾞｭｰﾙ(&W)", EntryCmd_PeriodMode, {}},
        {},
        {"ｱﾗｰﾑ(&A)...", EntryCmd_Alarm, {}},
        {},
        {"保留(&P)", EntryCmd_PendingOn, {}},
        {"保留解除(&F)", EntryCmd_PendingOff, {}},
        {},
        {"ﾁｪｯｸ設定(&S)", EntryCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", EntryCmd_CheckOff, {}},
        {},
        {"ｼｰｸﾚｯﾄ設定(&L)", EntryCmd_SecretOn, {}},
        {"ｼｰｸﾚｯﾄ解除(&U)", EntryCmd_SecretOff, {}}}},
      {"表示(&V)", 0,
       {{"ﾘｽﾄ表示(&L)", EntryCmd_ShowList, {}},
        {"表示モード切り替え", 0,
         {{"サムネイル（中）", EntryCmd_LinksMediumThumbnails, {}},
          {"サムネイル（小）", EntryCmd_LinksSmallThumbnails, {}},
          {"一覧表示", EntryCmd_LinksAsList, {}}}},
        {},
        {"最新の情報に更新\tF5", EntryCmd_Refresh, {}}}},
      {"通信(&T)", 0, {{"1ﾃﾞｰﾀ送信(&O)", EntryCmd_Send, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", EntryCmd_Help, {}}}},
  };
}

QSize EntryMinimum() {
  // Larger with large fonts (a 9-point font taller than 12 pixels).
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 96 dpi is assumed, which leads to the smaller size.
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  // A point is 1/72 inch, so 96 dpi gives 96 * 9 / 72 = 12 pixels, which is not above 12 and keeps
  // 370 x 390; 120 dpi gives 15 and takes 485 x 585.
  return dpi * 9 / 72 > 12 ? QSize(485, 585) : QSize(370, 390);
}

class CTamrelFrame : public CViewFrameOf<CTamrelView> {
 public:
  CTamrelFrame() : CViewFrameOf(EntryMinimum(), EActivation::kShownOrActivated) {
    setWindowTitle(QStringLiteral("スケジュール（１件）"));
    // Keys are listed here apart from the shortcut texts in EntryMenu, so a changed key must be
    // edited in both places. Undo has two keys, Ctrl+Z and Alt+Backspace.
    LoadFrameTable({EntryMenu(),
                    RecordFrameToolBar({EntryCmd_PutOnBoard, EntryCmd_ShowList, EntryCmd_Close, EntryCmd_New,
                                        EntryCmd_Store}),
                    {
                        {QKeySequence(Qt::CTRL | Qt::Key_N), EntryCmd_New},
                        {QKeySequence(Qt::CTRL | Qt::Key_S), EntryCmd_Store},
                        {QKeySequence(Qt::Key_F5), EntryCmd_Refresh},
                        {QKeySequence(Qt::CTRL | Qt::Key_W), EntryCmd_Close},
                        {QKeySequence(Qt::CTRL | Qt::Key_A), EntryCmd_SelectAll},
                        {QKeySequence(Qt::CTRL | Qt::Key_Z), EntryCmd_Undo},
                        {QKeySequence(Qt::ALT | Qt::Key_Backspace), EntryCmd_Undo},
                        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), EntryCmd_Cut},
                        {QKeySequence(Qt::CTRL | Qt::Key_Insert), EntryCmd_Copy},
                        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), EntryCmd_Paste},
                    }});
  }

 protected:
  // Passes the close request to the view, where the entry's fields are handled.
  void OnCloseAsked() override { View()->CloseWithQuestion(); }
};

}  // namespace

CCommandFrame* NewTamrelFrame() { return FinishModuleFrame(new CTamrelFrame); }

CTamrelView* EntryViewOf(CCommandFrame* frame) {
  // The cast yields null for a null frame and for a frame of another type, such as the list's, so
  // callers may pass whichever frame they hold but must check the result.
  auto* f = dynamic_cast<CTamrelFrame*>(frame);
  return f ? f->View() : nullptr;
}
