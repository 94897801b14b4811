/*
 * Builds the window frame for a single action record: menu, tool bar and keys go into one frame
 * table of command ids, around a CDovrelView. Callers get the frame from NewActionFrame as a plain
 * CCommandFrame and reach its view again through ItemViewOf. When a close is asked for, the view
 * is questioned first and then closes the window itself.
 */
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelView.h"
#include "Ostra.h"
#include "ViewFrame.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Menu 106.
std::vector<CMenuItem> ItemMenu() {
  // An entry that opens a submenu carries 0 in place of a command and lists its children in the
  // third field; the empty entries stand between groups.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"新規作成(&N)\tCtrl+N", ItemCmd_New, {}},
        {"登録(&S)\tCtrl+S", ItemCmd_Store, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", ItemCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", ItemCmd_Export, {}},
        {},
        {"複製(&D)", ItemCmd_Duplicate, {}},
        {"削除(&E)", ItemCmd_Delete, {}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", ItemCmd_PutOnBoard, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", ItemCmd_PrintScreen, {}}, {"詳細印刷(&P)...", ItemCmd_PrintDetail, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", ItemCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", ItemCmd_Undo, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", ItemCmd_Cut, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", ItemCmd_Copy, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", ItemCmd_Paste, {}},
        {},
        {"すべてを選択(&L)\tCtrl+A", ItemCmd_SelectAll, {}},
        {},
        {"ﾘﾝｸﾃﾞｰﾀを開く(&O)", ItemCmd_OpenLinks, {}},
        {"ﾘﾝｸﾃﾞｰﾀ削除\tDel", ItemCmd_RemoveLinks, {}},
        {},
        {"検索", ItemCmd_Search, {}}}},
      {"設定(&S)", 0,
       {{"重要度", 0,
         {{"緊急(&1)", ItemCmd_Priority1, {}},
          {"Ａ(&2)", ItemCmd_Priority2, {}},
          {"Ｂ(&3)", ItemCmd_Priority3, {}},
          {"Ｃ(&4)", ItemCmd_Priority4, {}}}},
        {},
        {"ﾁｪｯｸ設定(&S)", ItemCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", ItemCmd_CheckOff, {}},
        {},
        {"ｼｰｸﾚｯﾄ設定(&L)", ItemCmd_SecretOn, {}},
        {"ｼｰｸﾚｯﾄ解除(&U)", ItemCmd_SecretOff, {}}}},
      {"表示(&V)", 0,
       {{"ﾘｽﾄ表示(&L)", ItemCmd_ShowList, {}},
        {"表示ﾓｰﾄﾞ切り替え", 0,
         {{"一覧表示", ItemCmd_LinksAsList, {}},
          {"サムネイル（中）", ItemCmd_LinksMediumThumbnails, {}},
          {"サムネイル（小）", ItemCmd_LinksSmallThumbnails, {}}}},
        {},
        {"最新の情報に更新\tF5", ItemCmd_Refresh, {}}}},
      {"通信(&T)", 0, {{"1ﾃﾞｰﾀ送信(&O)", ItemCmd_Send, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", ItemCmd_Help, {}}}},
  };
}

QSize ItemMinimum() {
  // Larger with large fonts (a 9-point font taller than 12 pixels).
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen 96 dpi is assumed. That gives 96 * 9 / 72 = 12 pixels, which is not above 12,
  // so the smaller size holds; 120 dpi gives 15 and the larger one.
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return dpi * 9 / 72 > 12 ? QSize(420, 364) : QSize(382, 326);
}

class CActionFrame : public CViewFrameOf<CDovrelView> {
 public:
  CActionFrame() : CViewFrameOf(ItemMinimum(), EActivation::kShownOrActivated) {
    setWindowTitle(QStringLiteral("アクションリスト（１件）"));
    LoadFrameTable({ItemMenu(),
                    RecordFrameToolBar({ItemCmd_PutOnBoardButton, ItemCmd_ShowListButton, ItemCmd_CloseButton,
                                        ItemCmd_NewButton, ItemCmd_StoreButton}),
                    RecordFrameKeys({ItemCmd_New, ItemCmd_Store, ItemCmd_Close, ItemCmd_Undo, ItemCmd_Cut, ItemCmd_Copy,
                                     ItemCmd_Paste, ItemCmd_SelectAll, ItemCmd_Refresh, ItemCmd_HelpKey})});
  }

 protected:
  // Just the answer 1 from ConfirmClose closes the window; with another answer it stays open, and
  // the view with it.
  void OnCloseAsked() override {
    if (View()->ConfirmClose() == 1) View()->CloseWindow();
  }
};

}  // namespace

CCommandFrame* NewActionFrame() { return FinishModuleFrame(new CActionFrame); }

// The cast gives null for a null frame and for a frame of another kind, so the caller must be
// ready for a null view.
CDovrelView* ItemViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CActionFrame*>(frame);
  return f ? f->View() : nullptr;
}
