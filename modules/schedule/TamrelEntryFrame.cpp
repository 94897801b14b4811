#include "CommandFrame.h"
#include "Ostra.h"
#include "TamrelFrames.h"
#include "TamrelView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

namespace {

// Menu 114.
std::vector<CMenuItem> EntryMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"新規作成(&N)\tCtrl+N", 32793, {}},
        {"登録(&S)\tCtrl+S", 32794, {}},
        {"繰り返し登録(&R)...", 2033, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&Ｉ)", 32776, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 32777, {}},
        {},
        {"複製(&D)", 2011, {}},
        {"削除(&E)", 2032, {}},
        {"情報ﾎﾞｰﾄﾞへ貼る(&H)", 32798, {}},
        {},
        {"印刷(&P)", 0, {{"画面印刷(&H)...", 2030, {}}, {"詳細印刷(&P)...", 32815, {}}}},
        {},
        {"閉じる(&C)\tCtrl+W", 32796, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", 57643, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", 57635, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", 57634, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", 57637, {}},
        {},
        {"すべてを選択(&L)\tCtrl+A", 57642, {}},
        {},
        {"ﾘﾝｸﾃﾞｰﾀを開く(&O)", 32788, {}},
        {"ﾘﾝｸﾃﾞｰﾀ削除\tDel", 32805, {}},
        {},
        {"検索", 32823, {}}}},
      {"設定(&S)", 0,
       {{"１日ｽｹｼﾞｭｰﾙ(&D)", 32783, {}},
        {"期間ｽｹｼﾞｭｰﾙ(&W)", 32784, {}},
        {},
        {"ｱﾗｰﾑ(&A)...", 32802, {}},
        {},
        {"保留(&P)", 32781, {}},
        {"保留解除(&F)", 32804, {}},
        {},
        {"ﾁｪｯｸ設定(&S)", 32789, {}},
        {"ﾁｪｯｸ解除(&R)", 32790, {}},
        {},
        {"ｼｰｸﾚｯﾄ設定(&L)", 32779, {}},
        {"ｼｰｸﾚｯﾄ解除(&U)", 32792, {}}}},
      {"表示(&V)", 0,
       {{"ﾘｽﾄ表示(&L)", 32812, {}},
        {"表示モード切り替え", 0,
         {{"サムネイル（中）", 32824, {}}, {"サムネイル（小）", 32825, {}}, {"一覧表示", 32785, {}}}},
        {},
        {"最新の情報に更新\tF5", 32826, {}}}},
      {"通信(&T)", 0, {{"1ﾃﾞｰﾀ送信(&O)", 32811, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", 2031, {}}}},
  };
}

QSize EntryMinimum() {
  // Larger with large fonts (a 9-point font taller than 12 pixels).
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return dpi * 9 / 72 > 12 ? QSize(485, 585) : QSize(370, 390);
}

class CTamrelFrame : public CCommandFrame {
 public:
  CTamrelFrame() : CCommandFrame(EntryMinimum()) {
    setWindowTitle(QStringLiteral("スケジュール（１件）"));
    m_view = new CTamrelView(this);
    setCentralWidget(m_view);
    LoadMenu(EntryMenu());
    LoadToolBar({{32798, "貼る", "", EToolIcon::Board},
                 {32812, "ﾘｽﾄ", "", EToolIcon::List},
                 {32796, "閉じる", "", EToolIcon::Close},
                 {32793, "新規", "", EToolIcon::New},
                 {32794, "登録", "", EToolIcon::Store}});
    const std::pair<QKeySequence, UINT> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), 32793}, {QKeySequence(Qt::CTRL | Qt::Key_S), 32794},
        {QKeySequence(Qt::Key_F5), 32826},           {QKeySequence(Qt::CTRL | Qt::Key_W), 32796},
        {QKeySequence(Qt::CTRL | Qt::Key_A), 57642}, {QKeySequence(Qt::CTRL | Qt::Key_Z), 57643},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), 57643}, {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 57635},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), 57634}, {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 57637},
    };
    for (const auto& [k, id] : keys) AddAccelerator(k, id);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  CTamrelView* View() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    m_view->CloseWithQuestion();
  }

 private:
  CTamrelView* m_view;
};

}  // namespace

CCommandFrame* NewTamrelFrame() { return FinishModuleFrame(new CTamrelFrame); }

CTamrelView* EntryViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CTamrelFrame*>(frame);
  return f ? f->View() : nullptr;
}
