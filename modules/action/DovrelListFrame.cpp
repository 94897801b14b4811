#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelListView.h"
#include "RecordListFrame.h"

namespace {

// Menu 107.
std::vector<CMenuItem> ListMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", ListCmd_OtherDatabase, {}},
        {},
        {"新規作成(&N)\tCtrl+N", ListCmd_New, {}},
        {"開く(&O)\tEnter", ListCmd_Open, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", ListCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
         {{"選択ﾃﾞｰﾀ(&S)...", ListCmd_ExportSelection, {}}, {"全ﾃﾞｰﾀ(&A)...", ListCmd_ExportAll, {}}}},
        {},
        {"複製(&D)", ListCmd_Duplicate, {}},
        {"削除(&E)", 0,
         {{"選択ﾃﾞｰﾀ(&S)", ListCmd_DeleteSelection, {}}, {"全ﾃﾞｰﾀ(&A)", ListCmd_DeleteAll, {}}}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", ListCmd_PutOnBoard, {}},
        {"ﾁｪｯｸ設定(&S)", ListCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", ListCmd_CheckOff, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", ListCmd_PrintScreen, {}},
          {"選択ﾃﾞｰﾀ(詳細)印刷(&P)...", ListCmd_PrintDetail, {}},
          {"選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷(&L)...", ListCmd_PrintList, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", ListCmd_Close, {}}}},
      {"編集(&E)", 0, {{"すべて選択(&A)\tCtrl+A", ListCmd_SelectAll, {}}, {}, {"検索", ListCmd_Search, {}}}},
      {"表示(&V)", 0,
       {{"重要度順(&1)", ListCmd_SortPriority, {}},
        {"期限日古い順(&2)", ListCmd_SortDueOld, {}},
        {"期限日新しい順(&3)", ListCmd_SortDueNew, {}},
        {"開始日古い順(&4)", ListCmd_SortStartOld, {}},
        {"開始日新しい順(&5)", ListCmd_SortStartNew, {}},
        {"ﾁｪｯｸ日新しい順(&6)", ListCmd_SortDoneNew, {}},
        {},
        {"ﾁｪｯｸ済(&F)", ListCmd_ShowDone, {}},
        {"未ﾁｪｯｸ(&S)", ListCmd_ShowNotDone, {}},
        {"すべて(&A)", ListCmd_ShowAll, {}},
        {},
        {"最新の情報に更新\tF5", ListCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", ListCmd_SendSelection, {}}, {"全ﾃﾞｰﾀ送信(&A)", ListCmd_SendAll, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", ListCmd_Help, {}}}},
  };
}

CListFrameTable ListFrameTable() {
  CListFrameTable t;
  t.title = "アクションリスト（リスト）";
  t.minimum = QSize(338, 305);
  t.menu = ListMenu();
  t.toolBar = ListToolBar(
      {ListCmd_PutOnBoardButton, ListCmd_ListButton, ListCmd_CloseButton, ListCmd_NewButton, ListCmd_StoreButton});
  t.keys = ListKeys({ListCmd_SelectAll, ListCmd_New, ListCmd_HelpKey, ListCmd_Refresh, ListCmd_Open, ListCmd_Close});
  return t;
}

}  // namespace

CCommandFrame* NewActionListFrame() { return NewRecordListFrame<CDovrelListView>(ListFrameTable()); }

CDovrelListView* ListViewOf(CCommandFrame* frame) { return dynamic_cast<CDovrelListView*>(RecordListViewOf(frame)); }
