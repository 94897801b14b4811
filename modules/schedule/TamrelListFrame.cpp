#include "CommandFrame.h"
#include "Ostra.h"
#include "TamrelFrames.h"
#include "TamrelListView.h"

#include <QCloseEvent>
#include <QKeySequence>

namespace {

// Menu 115.
std::vector<CMenuItem> ListMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", 32773, {}},
        {},
        {"新規作成(&N)\tCtrl+N", 57723, {}},
        {"開く(&O)", 57724, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", 32775, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0, {{"選択ﾃﾞｰﾀ(&S)...", 32821, {}}, {"全ﾃﾞｰﾀ(&A)...", 32822, {}}}},
        {},
        {"複製(&D)", 57725, {}},
        {"削除(&E)", 0, {{"選択ﾃﾞｰﾀ(&S)", 32778, {}}, {"全ﾃﾞｰﾀ(&A)", 32780, {}}}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", 57726, {}},
        {"ﾁｪｯｸ設定(&S)", 32813, {}},
        {"ﾁｪｯｸ解除(&R)", 32814, {}},
        {},
        {"印刷(&P)", 0,
         {{"画面印刷(&H)...", 57727, {}},
          {"選択ﾃﾞｰﾀ(詳細)印刷(&P)...", 32816, {}},
          {"選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷(&L)...", 32817, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", 32808, {}}}},
      {"編集(&E)", 0, {{"すべて選択(&A)\tCtrl+A", 32820, {}}, {}, {"検索", 32823, {}}}},
      {"表示(&C)", 0,
       {{"ﾁｪｯｸ済(&F)", 32795, {}},
        {"未ﾁｪｯｸ(&S)", 32797, {}},
        {"すべて(&A)", 32799, {}},
        {},
        {"最新の情報に更新\tF5", 32827, {}}}},
      {"通信(&T)", 0,
       {{"選択ﾃﾞｰﾀ送信(&E)", 32806, {}},
        {"全ﾃﾞｰﾀ送信(&A)", 32807, {}},
        {},
        {"１日ｽｹｼﾞｭｰﾙ全ﾃﾞｰﾀ送信(&D)", 32809, {}},
        {"期間ｽｹｼﾞｭｰﾙ全ﾃﾞｰﾀ送信(&M)", 32810, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", 57728, {}}}},
  };
}

class CTamrelListFrame : public CCommandFrame {
 public:
  CTamrelListFrame() : CCommandFrame(QSize(382, 346)) {
    setWindowTitle(QStringLiteral("スケジュール（リスト）"));
    m_view = new CTamrelListView(this);
    setCentralWidget(m_view);
    LoadMenu(ListMenu());
    LoadToolBar({{32786, "貼る", "", EToolIcon::Board},
                 {1005, "ﾘｽﾄ", "", EToolIcon::List},
                 {1006, "閉じる", "", EToolIcon::Close},
                 {1007, "新規", "", EToolIcon::New},
                 {1009, "登録", "", EToolIcon::Store}});
    const std::pair<QKeySequence, UINT> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), 32820}, {QKeySequence(Qt::CTRL | Qt::Key_N), 57723},
        {QKeySequence(Qt::Key_F1), 32787},           {QKeySequence(Qt::Key_F5), 32827},
        {QKeySequence(Qt::Key_Return), 57724},       {QKeySequence(Qt::Key_Enter), 57724},
        {QKeySequence(Qt::CTRL | Qt::Key_W), 32808},
    };
    for (const auto& [k, id] : keys) AddAccelerator(k, id);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  CTamrelListView* View() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    m_view->SaveFilter();
    m_view->CloseList();
  }

 private:
  CTamrelListView* m_view;
};

}  // namespace

CCommandFrame* NewTamrelListFrame() { return FinishModuleFrame(new CTamrelListFrame); }

CTamrelListView* ListViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CTamrelListFrame*>(frame);
  return f ? f->View() : nullptr;
}
