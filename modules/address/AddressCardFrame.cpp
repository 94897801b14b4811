/*
 * Builds the card's window around a CAddressView and ties its menu, tool bar and keys to the
 * CardCmd_ commands. The frame class is private to this code: others create the window through
 * NewAddressFrame and get from a frame to its view through AddressViewOf. Requests to close are
 * passed on to the view.
 */
#include "AddressCardCommands.h"
#include "AddressCardFrames.h"
#include "AddressView.h"
#include "Ostra.h"
#include "ViewFrame.h"


namespace {

// Menu 123.
std::vector<CMenuItem> AddressCardMenu() {
  // An entry is a text, a command and its sub-entries. One that opens a submenu has command 0, and
  // empty braces part the groups. The key named after a tab is part of the label, so it has to be
  // kept in step with the key list given in the constructor.
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"新規作成(&N)\tCtrl+N", CardCmd_New, {}},
        {"登録(&S)\tCtrl+S", CardCmd_Save, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", CardCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", CardCmd_Export, {}},
        {},
        {"複製(&D)", CardCmd_Duplicate, {}},
        {"削除(&E)", CardCmd_Delete, {}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", CardCmd_Board, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", CardCmd_PrintScreen, {}}, {"詳細印刷(&P)...", CardCmd_PrintCard, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", CardCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", CardCmd_Undo, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", CardCmd_Cut, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", CardCmd_Copy, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", CardCmd_Paste, {}},
        {},
        {"すべてを選択(&L)\tCtrl+A", CardCmd_SelectAll, {}},
        {},
        {"ﾘﾝｸﾃﾞｰﾀを開く(&O)", CardCmd_OpenLinks, {}},
        {"ﾘﾝｸﾃﾞｰﾀ削除\tDel", CardCmd_DeleteLinks, {}},
        {},
        {"検索", CardCmd_Search, {}},
        {},
        {"顔画像削除", CardCmd_DeleteFace, {}}}},
      {"設定(&S)", 0,
       {{"ｶﾃｺﾞﾘ分類(&C)...", CardCmd_Classify, {}},
        {"ｶﾃｺﾞﾘ編集(&E)...", CardCmd_EditCategories, {}},
        {},
        {"郵便番号から住所に変換", CardCmd_ZipToAddress, {}},
        {"住所から郵便番号に変換", CardCmd_AddressToZip, {}},
        {},
        {"ﾌﾘｰ項目の設定(&F)...", CardCmd_FreeNames, {}},
        {},
        {"ﾁｪｯｸ設定(&S)", CardCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", CardCmd_CheckOff, {}},
        {},
        {"ｼｰｸﾚｯﾄ設定(&L)", CardCmd_SecretOn, {}},
        {"ｼｰｸﾚｯﾄ解除(&U)", CardCmd_SecretOff, {}}}},
      {"表示(&V)", 0,
       {{"会社ﾃﾞｰﾀ表示(&B)", CardCmd_OfficePage, {}},
        {"個人ﾃﾞｰﾀ表示(&P)", CardCmd_PersonalPage, {}},
        {"その他ﾃﾞｰﾀ表示(&O)", CardCmd_OtherPage, {}},
        {},
        {"ﾘｽﾄ表示(&L)", CardCmd_ShowList, {}},
        {"表示ﾓｰﾄﾞ切り替え", 0,
         {{"サムネイル（中）", CardCmd_LinksMedium, {}},
          {"サムネイル（小）", CardCmd_LinksSmall, {}},
          {"一覧表示", CardCmd_LinksList, {}}}},
        {},
        {"最新の情報に更新\tF5", CardCmd_Refresh, {}}}},
      {"通信(&T)", 0,
       {{"１ﾃﾞｰﾀ送信(&O)", CardCmd_Send, {}},
        {},
        {"電話帳へ(&T)", CardCmd_PhoneBook, {}},
        {"名刺管理へ(&N)", CardCmd_NameCards, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", CardCmd_Help, {}}}},
  };
}

class CAddressFrame : public CViewFrameOf<CAddressView> {
 public:
  // The 100 by 100 size is only a start, as NewAddressFrame fixes the real one. The window flag is
  // changed here because Qt hides a visible window when its flags change.
  CAddressFrame() : CViewFrameOf(QSize(100, 100), EActivation::kActivated) {
    setWindowTitle(QStringLiteral("アドレス"));
    // A fixed card: no maximise box.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The tool bar and key helpers receive bare lists of commands, so a command's place in the
    // list decides which button or key it gets. Keep the order when changing one.
    LoadFrameTable({AddressCardMenu(),
                    RecordFrameToolBar({CardCmd_BoardButton, CardCmd_ShowListButton, CardCmd_CloseButton,
                                        CardCmd_NewButton, CardCmd_SaveButton}),
                    RecordFrameKeys({CardCmd_New, CardCmd_Save, CardCmd_Close, CardCmd_Undo, CardCmd_Cut, CardCmd_Copy,
                                     CardCmd_Paste, CardCmd_SelectAll, CardCmd_Refresh, CardCmd_HelpKey})});
  }

 protected:
  // The frame does not close itself here; it leaves the decision to the view's QueryClose.
  void OnCloseAsked() override { View()->QueryClose(); }
};

}  // namespace

CCommandFrame* NewAddressFrame() {
  // The size is taken after the frame is finished, when the view and bars it must fit are there. A
  // null result is passed on to the caller.
  CCommandFrame* frame = FinishModuleFrame(new CAddressFrame);
  // The card is as large as its form below the menu and tool bar, whatever
  // size the host hands over.
  if (frame) frame->setFixedSize(frame->MinimumFrameSize());
  return frame;
}

CAddressView* AddressViewOf(CCommandFrame* frame) {
  // The cast gives null for a null frame and for a frame of another kind, so callers must check
  // the result.
  auto* f = dynamic_cast<CAddressFrame*>(frame);
  return f ? f->View() : nullptr;
}
