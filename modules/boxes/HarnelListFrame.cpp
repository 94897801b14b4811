/*
 * Builds the frame window of the file-box list by describing it as a table of title, minimum size,
 * menu and keys, and handing that table to the shared record-list frame template with the view
 * class as its parameter. Menu and keys carry only command ids; CHarnellistView carries them out
 * in OnCommand and answers their state in CommandState.
 */
#include "HarnelApp.h"
#include "HarnelCommands.h"
#include "HarnelFrames.h"
#include "HarnelListView.h"
#include "RecordListFrame.h"

#include <QKeySequence>

namespace {

// Menu 102.
std::vector<CMenuItem> HarnelListMenu() {
  // Entries with id 0 only hold a submenu. A new command id also needs a case in
  // CHarnellistView::OnCommand, whose default does nothing.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"開く(&O)\tEnter", HarnelCmd_Open, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)...", HarnelCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
         {{"選択ﾃﾞｰﾀ(&E)", HarnelCmd_ExportSelection, {}}, {"全ﾃﾞｰﾀ(&A)", HarnelCmd_ExportAll, {}}}},
        {},
        {"削除(&D)", 0,
         {{"選択ﾃﾞｰﾀ(&E)\tDel", HarnelCmd_DeleteSelection, {}}, {"全ﾃﾞｰﾀ(&A)", HarnelCmd_DeleteAll, {}}}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", HarnelCmd_Board, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", HarnelCmd_PrintScreen, {}},
          {"選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷(&L)...", HarnelCmd_PrintList, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", HarnelCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"すべて選択(&A)\tCtrl+A", HarnelCmd_SelectAll, {}},
        {},
        {"ﾁｪｯｸの設定(&S)", HarnelCmd_CheckOn, {}},
        {"ﾁｪｯｸの解除(&R)", HarnelCmd_CheckOff, {}},
        {},
        {"検索", HarnelCmd_Search, {}}}},
      {"表示(&V)", 0,
       {{"サムネイル（大）", HarnelCmd_ModeLarge, {}},
        {"サムネイル（中）", HarnelCmd_ModeMedium, {}},
        {"サムネイル（小）", HarnelCmd_ModeSmall, {}},
        {"一覧表示", HarnelCmd_ModeList, {}},
        {},
        {"最新の情報に更新\tF5", HarnelCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", HarnelCmd_SendSelection, {}},
        {"全ﾃﾞｰﾀ送信(&A)", HarnelCmd_SendAll, {}},
        {},
        {"選択データ送信(IrTran-P方式)(&T)", HarnelCmd_IrSendSelection, {}},
        {"全データ送信(IrTran-P方式)(&P)", HarnelCmd_IrSendAll, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", HarnelCmd_Help, {}}}},
  };
}

// The minimum size equals the 387 by 290 that CHarnellistView::Init gives the view.
CListFrameTable HarnelListFrameTable() {
  CListFrameTable t;
  t.title = kHarnelListName;
  t.minimum = QSize(387, 290);
  t.menu = HarnelListMenu();
  // The window has no tool-bar buttons: no empty strip above the form.
  t.noToolBar = true;
  // Accelerator table 102.
  t.keys = ListKeys({HarnelCmd_SelectAll, 0, HarnelCmd_HelpKey, HarnelCmd_Refresh, 0, HarnelCmd_Close});
  // Ctrl+P goes in separately, and the menu text of the screen print does not show it.
  t.keys.push_back({QKeySequence(Qt::CTRL | Qt::Key_P), HarnelCmd_PrintScreen});
  return t;
}

}  // namespace

CCommandFrame* NewHarnelListFrame() { return NewRecordListFrame<CHarnellistView>(HarnelListFrameTable()); }

// Null when the frame's view is not a file-box list, so callers must check the result.
CHarnellistView* HarnellistViewOf(CCommandFrame* frame) {
  return dynamic_cast<CHarnellistView*>(RecordListViewOf(frame));
}
