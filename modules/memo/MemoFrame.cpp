/*
 * Builds the memo window's frame around a CMemoView: menu, tool bar, accelerators and minimum
 * size. The constructor hands all the tables to LoadFrameTable by command id, and a request to
 * close goes to the view. The frame class is local to this code, so callers create it with
 * NewMemoFrame and reach its view through MemoViewOf.
 */
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoView.h"
#include "Ostra.h"
#include "ViewFrame.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Menu 108.
std::vector<CMenuItem> MemoMenu() {
  // An item with command 0 carries a submenu, and an empty item parts two groups. The key names
  // after the tab are caption text; the accelerators come from the separate key list in the
  // constructor, so a changed key concerns both places.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"新規作成(&N)\tCtrl+N", MemoCmd_New, {}},
        {"登録(&S)\tCtrl+S", MemoCmd_Save, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", MemoCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", MemoCmd_Export, {}},
        {},
        {"複製(&D)", MemoCmd_Duplicate, {}},
        {"削除(&E)", MemoCmd_Delete, {}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", MemoCmd_Board, {}},
        {},
        {"印刷(&P)", 0, {{"画面印刷(&H)", MemoCmd_PrintScreen, {}}, {"詳細印刷(&P)", MemoCmd_PrintDetail, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", MemoCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", MemoCmd_Undo, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", MemoCmd_Cut, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", MemoCmd_Copy, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", MemoCmd_Paste, {}},
        {},
        {"すべてを選択(&L)\tCtrl+A", MemoCmd_SelectAll, {}},
        {},
        {"ﾘﾝｸﾃﾞｰﾀを開く(&O)", MemoCmd_OpenLinks, {}},
        {"ﾘﾝｸﾃﾞｰﾀ削除\tDel", MemoCmd_RemoveLinks, {}},
        {},
        {"検索", MemoCmd_Search, {}}}},
      {"設定(&S)", 0,
       {{"ﾁｪｯｸ設定(&S)", MemoCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", MemoCmd_CheckOff, {}},
        {},
        {"ｼｰｸﾚｯﾄ設定(&L)", MemoCmd_SecretOn, {}},
        {"ｼｰｸﾚｯﾄ解除(&U)", MemoCmd_SecretOff, {}}}},
      {"表示(&V)", 0,
       {{"ﾘｽﾄ表示(&L)", MemoCmd_ShowList, {}},
        {"表示モード切り替え", 0,
         {{"サムネイル（中）", MemoCmd_LinksMedium, {}},
          {"サムネイル（小）", MemoCmd_LinksSmall, {}},
          {"一覧表示", MemoCmd_LinksList, {}}}},
        {},
        {"最新の情報に更新\tF5", MemoCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"ﾃｷｽﾄ1ﾃﾞｰﾀ(&T)", MemoCmd_SendText, {}},
        {"手書きﾜｰﾌﾟﾛ1ﾃﾞｰﾀ(&H)", MemoCmd_SendHandwritten, {}},
        {"ｲﾝｸﾜｰﾌﾟﾛ1ﾃﾞｰﾀ(&I)", MemoCmd_SendInk, {}},
        {"ﾋﾞｯﾄﾏｯﾌﾟ1ﾃﾞｰﾀ(&B)", MemoCmd_SendBitmap, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", MemoCmd_Help, {}}}},
  };
}

// Without a primary screen 96 DPI is assumed, which gives the lower minimum of 395 x 344.
QSize ScreenMinimum() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return MemoFrameMinimum(screen ? screen->logicalDotsPerInchY() : 96.0);
}

class CMemoFrame : public CViewFrameOf<CMemoView> {
 public:
  CMemoFrame() : CViewFrameOf(ScreenMinimum(), EActivation::kActivated) {
    setWindowTitle(QStringLiteral("メモ（１件）"));
    // The tool bar uses command ids of its own, such as MemoCmd_SaveButton beside MemoCmd_Save, so
    // a command on both has two ids to handle.
    LoadFrameTable({MemoMenu(),
                    RecordFrameToolBar({MemoCmd_BoardButton, MemoCmd_ShowListButton, MemoCmd_CloseButton,
                                        MemoCmd_NewButton, MemoCmd_SaveButton}),
                    RecordFrameKeys({MemoCmd_New, MemoCmd_Save, MemoCmd_Close, MemoCmd_Undo, MemoCmd_Cut, MemoCmd_Copy,
                                     MemoCmd_Paste, MemoCmd_SelectAll, MemoCmd_Refresh, MemoCmd_HelpKey})});
  }

 protected:
  // The frame does not close itself here; the view gets the request first, through QuerySave.
  void OnCloseAsked() override { View()->QuerySave(true); }
};

}  // namespace

// The DPI is cut to a whole number and multiplied before the division, which drops the remainder.
// 96 gives 864 / 72 = 12 and the height 344; 103 still gives 12; 104 gives 936 / 72 = 13 and the
// height 424.
QSize MemoFrameMinimum(double logicalDpiY) {
  return static_cast<int>(logicalDpiY) * 9 / 72 > 12 ? QSize(395, 424) : QSize(395, 344);
}

CCommandFrame* NewMemoFrame() { return FinishModuleFrame(new CMemoFrame); }

// A null frame or a frame of another kind gives null, because the cast is checked at run time.
CMemoView* MemoViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CMemoFrame*>(frame);
  return f ? f->View() : nullptr;
}
