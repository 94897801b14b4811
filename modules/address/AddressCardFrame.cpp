#include "AddressCardCommands.h"
#include "AddressCardFrames.h"
#include "AddressView.h"
#include "CommandFrame.h"
#include "Ostra.h"

#include <QCloseEvent>
#include <QKeySequence>

namespace {

// Menu 123.
std::vector<CMenuItem> AddressCardMenu() {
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

class CAddressFrame : public CCommandFrame {
 public:
  CAddressFrame() : CCommandFrame(QSize(100, 100)) {
    setWindowTitle(QStringLiteral("アドレス"));
    // A fixed card: no maximise box.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_view = new CAddressView(this);
    setCentralWidget(m_view);
    LoadMenu(AddressCardMenu());
    LoadToolBar({{CardCmd_BoardButton, "貼る", "", EToolIcon::Board},
                 {CardCmd_ShowListButton, "ﾘｽﾄ", "", EToolIcon::List},
                 {CardCmd_CloseButton, "閉じる", "", EToolIcon::Close},
                 {CardCmd_NewButton, "新規", "", EToolIcon::New},
                 {CardCmd_SaveButton, "登録", "", EToolIcon::Store}});
    const std::pair<QKeySequence, UINT> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), CardCmd_New},
        {QKeySequence(Qt::CTRL | Qt::Key_S), CardCmd_Save},
        {QKeySequence(Qt::CTRL | Qt::Key_W), CardCmd_Close},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), CardCmd_Undo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), CardCmd_Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), CardCmd_Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), CardCmd_Paste},
        {QKeySequence(Qt::CTRL | Qt::Key_A), CardCmd_SelectAll},
        {QKeySequence(Qt::Key_F5), CardCmd_Refresh},
        {QKeySequence(Qt::Key_F1), CardCmd_HelpKey},
    };
    for (const auto& [k, id] : keys) AddAccelerator(k, id);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  CAddressView* View() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    m_view->QueryClose();
  }
  void changeEvent(QEvent* e) override {
    CCommandFrame::changeEvent(e);
    // The host learns which of its windows the user works in.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_view->Ostra()) m_view->Ostra()->Activated();
  }

 private:
  CAddressView* m_view;
};

}  // namespace

CCommandFrame* NewAddressFrame() {
  CCommandFrame* frame = FinishModuleFrame(new CAddressFrame);
  // The card is as large as its form below the menu and tool bar, whatever
  // size the host hands over.
  if (frame) frame->setFixedSize(frame->MinimumFrameSize());
  return frame;
}

CAddressView* AddressViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CAddressFrame*>(frame);
  return f ? f->View() : nullptr;
}
