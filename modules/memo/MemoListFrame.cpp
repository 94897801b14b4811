/*
 * Describes the memo list window as a table of title, smallest size, menu, tool bar and keys, and
 * makes a frame from it with CMemoListView as the view type. The table holds only command ids: the
 * view's CommandState answers whether one is enabled or checked, and its OnCommand does the work.
 * A new id here needs handling there too.
 */
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoListView.h"
#include "RecordListFrame.h"

namespace {

// Menu 109.
std::vector<CMenuItem> MemoListMenu() {
  // An item with id 0 runs nothing itself and only holds the submenu in its third field. The key
  // named after a tab is label text; the binding is made elsewhere, as with ListKeys below. Of the
  // three filter items just one is checked, the one whose filter equals the view's m_filter.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", MemoListCmd_OtherDatabase, {}},
        {},
        {"新規作成(&N)\tCtrl+N", MemoListCmd_New, {}},
        {"開く(&O)\tEnter", MemoListCmd_Open, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", MemoListCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
         {{"選択ﾃﾞｰﾀ(&S)...", MemoListCmd_ExportSelection, {}}, {"全ﾃﾞｰﾀ(&A)...", MemoListCmd_ExportAll, {}}}},
        {},
        {"複製(&D)", MemoListCmd_Duplicate, {}},
        {"削除(&E)", 0,
         {{"選択ﾃﾞｰﾀ(&S)\tDel", MemoListCmd_DeleteSelection, {}}, {"全ﾃﾞｰﾀ(&A)", MemoListCmd_DeleteAll, {}}}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", MemoListCmd_Board, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", MemoListCmd_PrintScreen, {}},
          {"選択ﾃﾞｰﾀ(詳細)印刷(&P)...", MemoListCmd_PrintDetail, {}},
          {"選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷(&L)...", MemoListCmd_PrintList, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", MemoListCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"すべて選択(&A)\tCtrl+A", MemoListCmd_SelectAll, {}},
        {},
        {"ﾁｪｯｸ設定(&S)", MemoListCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", MemoListCmd_CheckOff, {}},
        {},
        {"検索", MemoListCmd_Search, {}}}},
      {"表示(&V)", 0,
       {{"ﾁｪｯｸ済(&F)", MemoListCmd_FilterChecked, {}},
        {"未ﾁｪｯｸ(&S)", MemoListCmd_FilterUnchecked, {}},
        {"すべて(&A)", MemoListCmd_FilterAll, {}},
        {},
        {"最新の情報に更新\tF5", MemoListCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", MemoListCmd_SendSelection, {}},
        {"全ﾃﾞｰﾀ送信(&A)", MemoListCmd_SendAll, {}},
        {"ﾃｷｽﾄﾒﾓ全ﾃﾞｰﾀ送信(&T)", MemoListCmd_SendText, {}},
        {"手書きﾒﾓ全ﾃﾞｰﾀ送信(&H)", MemoListCmd_SendHandwritten, {}},
        {"ｲﾝｸﾜｰﾌﾟﾛ全ﾃﾞｰﾀ送信(&I)", MemoListCmd_SendInk, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", MemoListCmd_Help, {}}}},
  };
}

CListFrameTable MemoListFrameTable() {
  CListFrameTable t;
  t.title = "メモ一覧";
  // The same size CMemoListView::Init gives the view, whose list is then 380 x 300 (382 - 2, 349 -
  // 49).
  t.minimum = QSize(382, 349);
  t.menu = MemoListMenu();
  // The view's CommandState keeps ListButton and StoreButton disabled.
  t.toolBar = ListToolBar(
      {MemoListCmd_Board, MemoListCmd_ListButton, MemoListCmd_Close, MemoListCmd_New, MemoListCmd_StoreButton});
  // No Enter key: the list opens a memo on Enter itself.
  t.keys = ListKeys({MemoListCmd_SelectAll, MemoListCmd_New, MemoListCmd_HelpKey, MemoListCmd_Refresh, 0,
                     MemoListCmd_Close});
  return t;
}

}  // namespace

CCommandFrame* NewMemoListFrame() { return NewRecordListFrame<CMemoListView>(MemoListFrameTable()); }

// Null when the frame's view is of another kind, so callers must test the result.
CMemoListView* MemoListViewOf(CCommandFrame* frame) {
  return dynamic_cast<CMemoListView*>(RecordListViewOf(frame));
}
