/*
 * Describes the address list's frame as one table and passes it to the shared record list
 * template, which joins it with CAddressListView. Menu items, tool bar buttons and keys hold only
 * command ids, so nothing is carried out here. The table is built anew for each frame.
 * AddressListViewOf goes the other way, from a frame back to the view inside it.
 */
#include "AddressListCommands.h"
#include "AddressListFrames.h"
#include "AddressListView.h"
#include "RecordListFrame.h"

#include <QKeySequence>

namespace {

// Menu 124.
std::vector<CMenuItem> AddressListMenu() {
  // An entry with id 0 opens a submenu and has no command of its own. The shortcut after the tab
  // in a caption and the binding in the frame table's keys are written separately, so a changed
  // shortcut needs both edited. Enter and Del are named here but have no entry in those keys.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", AddrListCmd_OtherDatabase, {}},
        {},
        {"新規作成(&N)\tCtrl+N", AddrListCmd_New, {}},
        {"開く(&O)\tEnter", AddrListCmd_Open, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", AddrListCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
         {{"選択ﾃﾞｰﾀ(&S)", AddrListCmd_ExportSelection, {}}, {"全ﾃﾞｰﾀ(&A)", AddrListCmd_ExportAll, {}}}},
        {},
        {"複製(&D)", AddrListCmd_Duplicate, {}},
        {"削除(&E)", 0,
         {{"選択ﾃﾞｰﾀ(&S)\tDel", AddrListCmd_DeleteSelection, {}}, {"全ﾃﾞｰﾀ(&A)", AddrListCmd_DeleteAll, {}}}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", AddrListCmd_Board, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", AddrListCmd_PrintScreen, {}},
          {"選択ﾃﾞｰﾀ(詳細)印刷(&P)...", AddrListCmd_PrintDetail, {}},
          {"選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷(&L)...", AddrListCmd_PrintList, {}},
          {"選択ﾃﾞｰﾀ(顔画像付きﾘｽﾄ)印刷(&C)", AddrListCmd_PrintCards, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", AddrListCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"すべて選択(&A)\tCtrl+A", AddrListCmd_SelectAll, {}},
        {},
        {"ﾁｪｯｸ設定(&S)", AddrListCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", AddrListCmd_CheckOff, {}},
        {"ﾁｪｯｸ項目のﾘｾｯﾄ(&R)", AddrListCmd_ResetChecks, {}},
        {},
        {"ｶﾃｺﾞﾘ選択", AddrListCmd_ChooseCategory, {}},
        {"ｶﾃｺﾞﾘ編集", AddrListCmd_EditCategories, {}},
        {"会社名選択", AddrListCmd_SelectCompany, {}},
        {"ﾌﾘｰ項目の設定(&F)...", AddrListCmd_FreeItemNames, {}},
        {},
        {"住所から郵便番号に一括変換", AddrListCmd_ZipBatch, {}},
        {},
        {"検索", AddrListCmd_Search, {}}}},
      {"表示(&V)", 0,
       {{"個人リスト", AddrListCmd_PersonalList, {}},
        {"(会）個人リスト", AddrListCmd_CompanyList, {}},
        {},
        {"表示ﾓｰﾄﾞ切り替え(&C)", AddrListCmd_ViewStyle, {}},
        {},
        {"電話帳へ(&T)", AddrListCmd_PhoneBookMode, {}},
        {"名刺管理へ(&N)", AddrListCmd_CardFileMode, {}},
        {},
        {"最新の情報に更新\tF5", AddrListCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", AddrListCmd_SendSelection, {}}, {"全ﾃﾞｰﾀ送信(&A)", AddrListCmd_SendAll, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", AddrListCmd_Help, {}}}},
  };
}

CListFrameTable AddressListFrameTable() {
  CListFrameTable t;
  t.title = "アドレス帳";
  t.minimum = QSize(455, 386);
  t.menu = AddressListMenu();
  // The buttons carry ids of their own, such as AddrListCmd_CloseButton beside the menu's
  // AddrListCmd_Close, so a button can be given another state than the menu item with the same
  // caption.
  t.toolBar = {{AddrListCmd_BoardButton, "貼る", "", EToolIcon::Board},
               {AddrListCmd_ListButton, "ﾘｽﾄ", "", EToolIcon::List},
               {AddrListCmd_CloseButton, "閉じる", "", EToolIcon::Close},
               {AddrListCmd_NewButton, "新規", "", EToolIcon::New},
               {AddrListCmd_StoreButton, "登録", "", EToolIcon::Store}};
  // F1 sends AddrListCmd_HelpKey, not the menu's AddrListCmd_Help; the other four keys send the
  // same ids as their menu items.
  t.keys = {
      {QKeySequence(Qt::CTRL | Qt::Key_A), AddrListCmd_SelectAll}, {QKeySequence(Qt::CTRL | Qt::Key_N), AddrListCmd_New},
      {QKeySequence(Qt::Key_F1), AddrListCmd_HelpKey},             {QKeySequence(Qt::Key_F5), AddrListCmd_Refresh},
      {QKeySequence(Qt::CTRL | Qt::Key_W), AddrListCmd_Close},
  };
  return t;
}

}  // namespace

CCommandFrame* NewAddressListFrame() { return NewRecordListFrame<CAddressListView>(AddressListFrameTable()); }

// The cast gives null when the frame holds another kind of view, so the result must be tested
// before use.
CAddressListView* AddressListViewOf(CCommandFrame* frame) {
  return dynamic_cast<CAddressListView*>(RecordListViewOf(frame));
}
