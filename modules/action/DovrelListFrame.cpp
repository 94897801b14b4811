/*
 * Describes the frame of the action list window, with its title, smallest size, menu, tool bar and
 * keys, and hands that table to the shared record list frame, which is built around a
 * CDovrelListView. The commands named here are answered by that view, which also decides which of
 * them are enabled or checked.
 */
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelListView.h"
#include "RecordListFrame.h"

namespace {

// Menu 107.
std::vector<CMenuItem> ListMenu() {
  // The digits of the sort entries match the modes that SortModeOfCommand gives their commands:
  // 期限日古い順(&2) is mode 2. Keep the two in step when an order is added or moved.
  return {
      CheckListFileMenu({.otherDatabase = ListCmd_OtherDatabase,
                         .create = ListCmd_New,
                         .open = ListCmd_Open,
                         .openOnEnter = true,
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
  // The commands are told apart by position alone, so two of them swapped would still compile and
  // would answer each other's keys.
  t.keys = ListKeys({ListCmd_SelectAll, ListCmd_New, ListCmd_HelpKey, ListCmd_Refresh, ListCmd_Open, ListCmd_Close});
  return t;
}

}  // namespace

CCommandFrame* NewActionListFrame() { return NewRecordListFrame<CDovrelListView>(ListFrameTable()); }

// Two steps: the shared function finds the frame's record list view, and the cast then gives null
// unless it is the action list's. Callers must allow for null.
CDovrelListView* ListViewOf(CCommandFrame* frame) { return dynamic_cast<CDovrelListView*>(RecordListViewOf(frame)); }
