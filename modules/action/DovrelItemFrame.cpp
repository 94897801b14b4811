#include "CommandFrame.h"
#include "DovrelCommands.h"
#include "DovrelFrames.h"
#include "DovrelView.h"
#include "Ostra.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShowEvent>

namespace {

// Menu 106.
std::vector<CMenuItem> ItemMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"新規作成(&N)\tCtrl+N", ItemCmd_New, {}},
        {"登録(&S)\tCtrl+S", ItemCmd_Store, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", ItemCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", ItemCmd_Export, {}},
        {},
        {"複製(&D)", ItemCmd_Duplicate, {}},
        {"削除(&E)", ItemCmd_Delete, {}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", ItemCmd_PutOnBoard, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", ItemCmd_PrintScreen, {}}, {"詳細印刷(&P)...", ItemCmd_PrintDetail, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", ItemCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", ItemCmd_Undo, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", ItemCmd_Cut, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", ItemCmd_Copy, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", ItemCmd_Paste, {}},
        {},
        {"すべてを選択(&L)\tCtrl+A", ItemCmd_SelectAll, {}},
        {},
        {"ﾘﾝｸﾃﾞｰﾀを開く(&O)", ItemCmd_OpenLinks, {}},
        {"ﾘﾝｸﾃﾞｰﾀ削除\tDel", ItemCmd_RemoveLinks, {}},
        {},
        {"検索", ItemCmd_Search, {}}}},
      {"設定(&S)", 0,
       {{"重要度", 0,
         {{"緊急(&1)", ItemCmd_Priority1, {}},
          {"Ａ(&2)", ItemCmd_Priority2, {}},
          {"Ｂ(&3)", ItemCmd_Priority3, {}},
          {"Ｃ(&4)", ItemCmd_Priority4, {}}}},
        {},
        {"ﾁｪｯｸ設定(&S)", ItemCmd_CheckOn, {}},
        {"ﾁｪｯｸ解除(&R)", ItemCmd_CheckOff, {}},
        {},
        {"ｼｰｸﾚｯﾄ設定(&L)", ItemCmd_SecretOn, {}},
        {"ｼｰｸﾚｯﾄ解除(&U)", ItemCmd_SecretOff, {}}}},
      {"表示(&V)", 0,
       {{"ﾘｽﾄ表示(&L)", ItemCmd_ShowList, {}},
        {"表示ﾓｰﾄﾞ切り替え", 0,
         {{"一覧表示", ItemCmd_LinksAsList, {}},
          {"サムネイル（中）", ItemCmd_LinksMediumThumbnails, {}},
          {"サムネイル（小）", ItemCmd_LinksSmallThumbnails, {}}}},
        {},
        {"最新の情報に更新\tF5", ItemCmd_Refresh, {}}}},
      {"通信(&T)", 0, {{"1ﾃﾞｰﾀ送信(&O)", ItemCmd_Send, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", ItemCmd_Help, {}}}},
  };
}

QSize ItemMinimum() {
  // Larger with large fonts (a 9-point font taller than 12 pixels).
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return dpi * 9 / 72 > 12 ? QSize(420, 364) : QSize(382, 326);
}

class CActionFrame : public CCommandFrame {
 public:
  CActionFrame() : CCommandFrame(ItemMinimum()) {
    setWindowTitle(QStringLiteral("アクションリスト（１件）"));
    m_view = new CDovrelView(this);
    setCentralWidget(m_view);
    LoadMenu(ItemMenu());
    LoadToolBar({{ItemCmd_PutOnBoardButton, "貼る", "", EToolIcon::Board},
                 {ItemCmd_ShowListButton, "ﾘｽﾄ", "", EToolIcon::List},
                 {ItemCmd_CloseButton, "閉じる", "", EToolIcon::Close},
                 {ItemCmd_NewButton, "新規", "", EToolIcon::New},
                 {ItemCmd_StoreButton, "登録", "", EToolIcon::Store}});
    const std::pair<QKeySequence, UINT> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ItemCmd_New},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ItemCmd_Store},
        {QKeySequence(Qt::CTRL | Qt::Key_W), ItemCmd_Close},
        {QKeySequence(Qt::CTRL | Qt::Key_A), ItemCmd_SelectAll},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ItemCmd_Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ItemCmd_Paste},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ItemCmd_Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ItemCmd_Undo},
        {QKeySequence(Qt::Key_F1), ItemCmd_HelpKey},
        {QKeySequence(Qt::Key_F5), ItemCmd_Refresh},
    };
    for (const auto& [k, id] : keys) AddAccelerator(k, id);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  CDovrelView* View() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (m_view->ConfirmClose() == 1) m_view->CloseWindow();
  }
  void changeEvent(QEvent* e) override {
    CCommandFrame::changeEvent(e);
    // The host learns which of its windows the user works in.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_view->Ostra()) m_view->Ostra()->Activated();
  }
  void showEvent(QShowEvent* e) override {
    CCommandFrame::showEvent(e);
    if (m_view->Ostra()) m_view->Ostra()->Activated();
  }

 private:
  CDovrelView* m_view;
};

}  // namespace

CCommandFrame* NewActionFrame() { return FinishModuleFrame(new CActionFrame); }

CDovrelView* ItemViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CActionFrame*>(frame);
  return f ? f->View() : nullptr;
}
