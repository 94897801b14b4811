/*
 * Builds the frame of a list window from a module's table and passes what happens to it on to the
 * view inside. The constructor loads title, menu, tool bar and keys, and SetView then puts the
 * view in the middle. SetView has to come before the first command or close, because both paths
 * use m_view as it stands; only FrameHost answers null until then.
 */
#include "RecordListFrame.h"

#include "RecordListView.h"

#include <QCloseEvent>

std::vector<std::pair<QKeySequence, UINT>> ListKeys(const CListKeyCommands& ids) {
  const std::pair<QKeySequence, UINT> all[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_A), ids.selectAll}, {QKeySequence(Qt::CTRL | Qt::Key_N), ids.create},
      {QKeySequence(Qt::Key_F1), ids.help},                {QKeySequence(Qt::Key_F5), ids.refresh},
      {QKeySequence(Qt::Key_Return), ids.open},            {QKeySequence(Qt::Key_Enter), ids.open},
      {QKeySequence(Qt::CTRL | Qt::Key_W), ids.close},
  };
  std::vector<std::pair<QKeySequence, UINT>> keys;
  // Order is kept and unset commands drop out: with only open = 7 set, the result is two entries,
  // Return and Enter, both running 7.
  for (const auto& key : all)
    if (key.second != 0) keys.push_back(key);
  return keys;
}

// Unlike ListKeys, this leaves no item out for a command of 0. openOnEnter changes the item's text
// only, not its command.
CMenuItem CheckListFileMenu(const CListFileCommands& ids) {
  return {"ﾌｧｲﾙ(&F)", 0,
          {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", ids.otherDatabase, {}},
           {},
           {"新規作成(&N)\tCtrl+N", ids.create, {}},
           {ids.openOnEnter ? "開く(&O)\tEnter" : "開く(&O)", ids.open, {}},
           {},
           {"ｲﾝﾎﾟｰﾄ(&I)", ids.import, {}},
           {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
            {{"選択ﾃﾞｰﾀ(&S)...", ids.exportSelection, {}}, {"全ﾃﾞｰﾀ(&A)...", ids.exportAll, {}}}},
           {},
           {"複製(&D)", ids.duplicate, {}},
           {"削除(&E)", 0, {{"選択ﾃﾞｰﾀ(&S)", ids.deleteSelection, {}}, {"全ﾃﾞｰﾀ(&A)", ids.deleteAll, {}}}},
           {"情報ﾎﾞｰﾄﾞへ貼る(&H)", ids.board, {}},
           {"ﾁｪｯｸ設定(&S)", ids.checkOn, {}},
           {"ﾁｪｯｸ解除(&R)", ids.checkOff, {}},
           {},
           {"印刷(&P)", 0,
            {{"画面印刷(&H)...", ids.printScreen, {}},
             {"選択ﾃﾞｰﾀ(詳細)印刷(&P)...", ids.printDetail, {}},
             {"選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷(&L)...", ids.printList, {}}}},
           {},
           {"閉じる(&C)\tCtrl+W", ids.close, {}}}};
}

CRecordListFrame::CRecordListFrame(const CListFrameTable& table) : CViewFrame(table.minimum, EActivation::kActivated) {
  setWindowTitle(QString::fromUtf8(table.title));
  // With noToolBar the table's buttons are ignored even when it has some.
  LoadFrameTable({table.menu, table.noToolBar ? std::vector<CToolButton>{} : table.toolBar, table.keys});
  if (table.noToolBar) ShowToolBar(false);
}

void CRecordListFrame::SetView(CDatabaseWindowView* view) {
  m_view = view;
  setCentralWidget(view);
  SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
}

void CRecordListFrame::OnCloseAsked() { m_view->OnFrameClose(); }

void CRecordListFrame::closeEvent(QCloseEvent* e) {
  // A view may let its frame go at once (the search form while the suite
  // quits during a run); otherwise the view decides.
  if (m_view->FrameMayClose()) {
    // Accepting and returning here bypasses the base class, so OnFrameClose is not asked on this
    // path.
    e->accept();
    return;
  }
  CViewFrame::closeEvent(e);
}

COstra* CRecordListFrame::FrameHost() const { return m_view ? m_view->Ostra() : nullptr; }

CRecordListView* RecordListViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CRecordListFrame*>(frame);
  // Null comes back for a null frame, a frame of another class, or a list frame around a view that
  // is no record list, such as the search form's.
  return f ? dynamic_cast<CRecordListView*>(f->View()) : nullptr;
}
