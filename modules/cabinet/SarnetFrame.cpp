/*
 * Puts together the cabinet's window and routes its input. Menu choices and accelerator keys both
 * become command numbers that end in the view's OnCommand, while the view's CommandState says
 * which of them are enabled or checked. NewSarnetFrame must run the view's Init before it places
 * the window, because Init creates the host control that does the placing and sets the minimum
 * size. Closing is handed to the view as well.
 */
#include "SarnetFrame.h"

#include "CommandFrame.h"
#include "Ostra.h"
#include "PIMToolBar.h"
#include "SarnetCommands.h"
#include "SarnetRules.h"
#include "SarnetView.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>

namespace {

// The text after a tab is only a label; the keys themselves are bound in the frame's constructor.
// The entries SarnetCmd_OpenPlans + n must stay in the order of the view's kSystemBoxes, since n
// becomes the index there: +4 opens the address list.
std::vector<CMenuItem> CabinetMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&O)...", SarnetCmd_OtherDatabase, {}},
        {},
        {"ﾌｧｲﾙﾎﾞｯｸｽの新規作成(&N)...", SarnetCmd_NewBox, {}},
        {"棚の新規作成(&T)...", SarnetCmd_NewShelf, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)...", SarnetCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)...", SarnetCmd_Export, {}},
        {},
        {"ﾌｧｲﾙﾎﾞｯｸｽを開く(&F)", 0,
         {{"選択ﾌｧｲﾙﾎﾞｯｸｽ(&F)", SarnetCmd_OpenSelected, {}},
          {},
          {"ﾌﾟﾗﾝ(&P)", SarnetCmd_OpenPlans, {}},
          {"ｽｹｼﾞｭｰﾙ(&S)", SarnetCmd_OpenPlans + 1, {}},
          {"ﾒﾓ(&M)", SarnetCmd_OpenPlans + 2, {}},
          {"ｱｸｼｮﾝﾘｽﾄ(&T)", SarnetCmd_OpenPlans + 3, {}},
          {"ｱﾄﾞﾚｽ帳(&A)", SarnetCmd_OpenPlans + 4, {}},
          {"書類(&D)", SarnetCmd_OpenPlans + 5, {}},
          {"受信結果(&V)", SarnetCmd_OpenPlans + 6, {}},
          {"検索結果(&R)", SarnetCmd_OpenPlans + 7, {}}}},
        {},
        {"ﾌｧｲﾙﾎﾞｯｸｽの削除(&R)\tDel", SarnetCmd_DeleteBox, {}},
        {"棚の削除\tDel", SarnetCmd_DeleteShelf, {}},
        {},
        {"ﾌｧｲﾙﾎﾞｯｸｽの名前変更(&M)...", SarnetCmd_RenameBox, {}},
        {"棚の名前変更(&A)...", SarnetCmd_RenameShelf, {}},
        {},
        {"閉じる(&C)\tCtrl+W", SarnetCmd_Close, {}}}},
      {"表示(&V)", 0,
       {{"KRVS棚/ﾕｰｻﾞ棚表示(&P)", SarnetCmd_ShowSystemShelf, {}},
        {"ﾕｰｻﾞ棚表示(&U)", SarnetCmd_HideSystemShelf, {}},
        {},
        {"最新の情報に更新(&R)\tF5", SarnetCmd_Refresh, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", SarnetCmd_Help, {}}}},
  };
}

class CSarnetFrame : public CCommandFrame {
 public:
  CSarnetFrame() : CCommandFrame(QSize(kMinClientWidth, kMinClientHeightWithSystem)) {
    m_view = new CSarnetView(this);
    setCentralWidget(m_view);
    LoadMenu(CabinetMenu());
    ToolBar()->hide();
    // Shift+Tab sends the same command as Tab, so both step forward. Delete has its own number
    // because one key serves boxes and shelves, and the view picks by selection.
    const std::pair<QKeySequence, UINT> keys[] = {
        {QKeySequence(Qt::Key_Delete), SarnetCmd_KeyDelete},  {QKeySequence(Qt::Key_Up), SarnetCmd_KeyUp},
        {QKeySequence(Qt::Key_Down), SarnetCmd_KeyDown},      {QKeySequence(Qt::Key_Right), SarnetCmd_KeyRight},
        {QKeySequence(Qt::Key_Left), SarnetCmd_KeyLeft},      {QKeySequence(Qt::Key_Return), SarnetCmd_KeyReturn},
        {QKeySequence(Qt::Key_Tab), SarnetCmd_KeyTab},        {QKeySequence(Qt::SHIFT | Qt::Key_Backtab), SarnetCmd_KeyTab},
        {QKeySequence(Qt::Key_PageUp), SarnetCmd_KeyPageUp},  {QKeySequence(Qt::Key_PageDown), SarnetCmd_KeyPageDown},
        {QKeySequence(Qt::Key_F5), SarnetCmd_Refresh},        {QKeySequence(Qt::Key_F1), SarnetCmd_Help},
        {QKeySequence(Qt::CTRL | Qt::Key_W), SarnetCmd_Close},
    };
    for (const auto& [k, id] : keys) AddAccelerator(k, id);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  CSarnetView* View() const { return m_view; }

 protected:
  // Ignored so that Qt does not hide the window itself; CloseCabinet takes the close to the host.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    m_view->CloseCabinet();
  }
  // ActivationChange comes on losing activation too, hence isActiveWindow; Ostra() is null until
  // Init has run.
  void changeEvent(QEvent* e) override {
    CCommandFrame::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_view->Ostra()) m_view->Ostra()->Activated();
  }

 private:
  CSarnetView* m_view;
};

}  // namespace

// When Init fails, deleting the frame also deletes the view, its child.
CCommandFrame* NewSarnetFrame() {
  auto* frame = new CSarnetFrame;
  if (!frame->View()->Init()) {
    delete frame;
    return nullptr;
  }
  frame->SetCommandState(
      [frame](UINT id, bool* enabled, bool* checked) { return frame->View()->CommandState(id, enabled, checked); });
  // A first window is 289 x 527 in its client area; a stored size keeps the minimum.
  const int menu = frame->menuBar()->sizeHint().height();
  // The menu bar takes its height from the frame, so it is added to both sizes: with a bar of 20,
  // 527 becomes 547.
  const QSize first(kMinClientWidth, kFirstClientHeight + menu);
  frame->View()->Ostra()->PlaceFrame(frame, first, frame->MinimumFrameSize() + QSize(0, menu));
  return frame;
}

CSarnetView* SarnetViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CSarnetFrame*>(frame);
  return f ? f->View() : nullptr;
}
