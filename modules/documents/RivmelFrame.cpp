// The document list's frame. Window-manager title bars are not ours to
// paint; the view shows the database colour where the library can.
#include "RivmelFrame.h"

#include "RecordListFrame.h"
#include "RivmelCommands.h"
#include "RivmelView.h"

#include <QKeySequence>

namespace {

// Menu 113.
std::vector<CMenuItem> DocumentMenu() {
  // An entry is a text, a command and its submenu: those that open a submenu have command 0, and
  // an empty entry stands between groups. The key named after the tab is text only; the keys that
  // work are bound in DocumentFrameTable, so change both together. Which entries can be chosen is
  // decided by CRivmelView::CommandState.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", DocCmd_OtherDatabase, {}},
        {"開く(&O)", DocCmd_Open, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", DocCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
         {{"選択ﾃﾞｰﾀ(&S)", DocCmd_ExportSelection, {}}, {"全ﾃﾞｰﾀ(&A)", DocCmd_ExportAll, {}}}},
        {},
        {"削除(&E)", 0,
         {{"選択ﾃﾞｰﾀ(&S)", DocCmd_DeleteSelection, {}}, {"全ﾃﾞｰﾀ(&A)", DocCmd_DeleteAll, {}}}},
        {"名前の変更(&M)", DocCmd_Rename, {}},
        {},
        {"情報ボードへ貼る(&H)", DocCmd_Board, {}},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", DocCmd_PrintScreen, {}},
          {"選択書類(内容)印刷(&D)", DocCmd_PrintContents, {}},
          {"選択書類(ﾘｽﾄ)印刷(&L)...", DocCmd_PrintList, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", DocCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"すべて選択(&A)\tCtrl+A", DocCmd_SelectAll, {}},
        {"表示日の変更", DocCmd_DisplayDate, {}},
        {},
        {"検索", DocCmd_Search, {}}}},
      {"表示(&V)", 0,
       {{"最新の情報に更新(&R)\tF5", DocCmd_Refresh, {}},
        {},
        {"すべての書類を表示", DocCmd_FilterAll, {}},
        {"画像(BMP/JPEG/UPF)のみ表示", DocCmd_FilterPictures, {}},
        {},
        {"表示ﾓｰﾄﾞ切り替え", 0,
         {{"サムネイル（大）", DocCmd_ModeLarge, {}},
          {"サムネイル（中）", DocCmd_ModeMedium, {}},
          {"サムネイル（小）", DocCmd_ModeSmall, {}},
          {"一覧表示", DocCmd_ModeReport, {}}}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", DocCmd_SendSelection, {}},
        {"全ﾃﾞｰﾀ送信(&A)", DocCmd_SendAll, {}},
        {},
        {"選択データ送信(IrTran-P方式)(&T)", DocCmd_InfraredSelection, {}},
        {"全データ送信(IrTran-P方式)(&P)", DocCmd_InfraredAll, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", DocCmd_Help, {}}}},
  };
}

CListFrameTable DocumentFrameTable() {
  CListFrameTable t;
  t.title = "書類リスト";
  t.minimum = QSize(363, 340);
  t.menu = DocumentMenu();
  // New, Register and List have buttons here, but CommandState keeps them disabled, as it does the
  // help command bound to F1.
  t.toolBar = {{DocCmd_Board, "貼る", "", EToolIcon::Board},
               {DocCmd_List, "ﾘｽﾄ", "", EToolIcon::List},
               {DocCmd_Close, "閉じる", "", EToolIcon::Close},
               {DocCmd_New, "新規", "", EToolIcon::New},
               {DocCmd_Register, "登録", "", EToolIcon::Store}};
  // Both Return and the keypad's Enter open the selection. The same key ends the editing of a
  // label, and CRivmelView::OpenSelection tells the two cases apart by the focused widget.
  t.keys = {
      {QKeySequence(Qt::CTRL | Qt::Key_A), DocCmd_SelectAll}, {QKeySequence(Qt::Key_F5), DocCmd_Refresh},
      {QKeySequence(Qt::Key_Return), DocCmd_Open},            {QKeySequence(Qt::Key_Enter), DocCmd_Open},
      {QKeySequence(Qt::CTRL | Qt::Key_W), DocCmd_Close},      {QKeySequence(Qt::Key_F1), DocCmd_Help},
  };
  return t;
}

}  // namespace

CCommandFrame* NewRivmelFrame() { return NewRecordListFrame<CRivmelView>(DocumentFrameTable()); }

// The cast gives null both for a frame with another kind of view and for a null from
// RecordListViewOf, so callers must test the result.
CRivmelView* RivmelViewOf(CCommandFrame* frame) { return dynamic_cast<CRivmelView*>(RecordListViewOf(frame)); }
