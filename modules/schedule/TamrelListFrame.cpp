/*
 * Describes the schedule list window as data: its title, smallest size, menu, tool bar and keys,
 * tied to command ids. NewTamrelListFrame hands that table and the view type to
 * NewRecordListFrame, and ListViewOf gets the view back out of such a frame. What a chosen id does
 * is settled in CTamrelListView, whose CommandState enables it and whose OnCommand runs it.
 */
#include "RecordListFrame.h"
#include "TamrelCommands.h"
#include "TamrelFrames.h"
#include "TamrelListView.h"

namespace {

// Menu 115.
std::vector<CMenuItem> ListMenu() {
  return {
      CheckListFileMenu({.otherDatabase = ListCmd_OtherDatabase,
                         .create = ListCmd_New,
                         .open = ListCmd_Open,
                         .openOnEnter = false,
                         .import = ListCmd_Import,
                         .exportSelection = ListCmd_ExportSelection,
                         .exportAll = ListCmd_ExportAll,
                         .duplicate = ListCmd_Duplicate,
                         .deleteSelection = ListCmd_DeleteSelection,
                         .deleteAll = ListCmd_DeleteAll,
                         .board = ListCmd_PutOnBoard,
                         .checkOn = ListCmd_CheckOn,
                         .checkOff = ListCmd_CheckOff,
                         .printScreen = ListCmd_PrintScreen,
                         .printDetail = ListCmd_PrintDetail,
                         .printList = ListCmd_PrintList,
                         .close = ListCmd_Close}),
      {"編集(&E)", 0, {{"すべて選択(&A)\tCtrl+A", ListCmd_SelectAll, {}}, {}, {"検索", ListCmd_Search, {}}}},
      {"表示(&C)", 0,
       {{"ﾁｪｯｸ済(&F)", ListCmd_ShowChecked, {}},
        {"未ﾁｪｯｸ(&S)", ListCmd_ShowUnchecked, {}},
        {"すべて(&A)", ListCmd_ShowAll, {}},
        {},
        {"最新の情報に更新\tF5", ListCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", ListCmd_SendSelection, {}},
        {"全ﾃﾞｰﾀ送信(&A)", ListCmd_SendAll, {}},
        {},
        {"１日ｽｹｼﾞｭｰﾙ全ﾃﾞｰﾀ送信(&D)", ListCmd_SendAllDay, {}},
        {"期間ｽｹｼﾞｭｰﾙ全ﾃﾞｰﾀ送信(&M)", ListCmd_SendAllPeriod, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", ListCmd_Help, {}}}},
  };
}

CListFrameTable ListFrameTable() {
  CListFrameTable t;
  t.title = "スケジュール（リスト）";
  t.minimum = QSize(382, 346);
  t.menu = ListMenu();
  // Unlike the file menu above, these ids carry no field names: in the tool bar and in the keys
  // below their position alone decides, so the order has to stay as it is.
  t.toolBar = ListToolBar(
      {ListCmd_PutOnBoardButton, ListCmd_ListButton, ListCmd_CloseButton, ListCmd_NewButton, ListCmd_StoreButton});
  t.keys = ListKeys({ListCmd_SelectAll, ListCmd_New, ListCmd_HelpKey, ListCmd_Refresh, ListCmd_Open, ListCmd_Close});
  return t;
}

}  // namespace

CCommandFrame* NewTamrelListFrame() { return NewRecordListFrame<CTamrelListView>(ListFrameTable()); }

// Null when the frame holds another kind of view, so a caller has to test the answer before using
// it.
CTamrelListView* ListViewOf(CCommandFrame* frame) { return dynamic_cast<CTamrelListView*>(RecordListViewOf(frame)); }
