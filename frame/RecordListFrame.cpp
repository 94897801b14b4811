#include "RecordListFrame.h"

#include "Ostra.h"
#include "RecordListView.h"

#include <QCloseEvent>
#include <QEvent>

std::vector<CToolButton> ListToolBar(const CListToolBarCommands& ids) {
  return {{ids.board, "貼る", "", EToolIcon::Board},
          {ids.list, "ﾘｽﾄ", "", EToolIcon::List},
          {ids.close, "閉じる", "", EToolIcon::Close},
          {ids.create, "新規", "", EToolIcon::New},
          {ids.store, "登録", "", EToolIcon::Store}};
}

std::vector<std::pair<QKeySequence, UINT>> ListKeys(const CListKeyCommands& ids) {
  const std::pair<QKeySequence, UINT> all[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_A), ids.selectAll}, {QKeySequence(Qt::CTRL | Qt::Key_N), ids.create},
      {QKeySequence(Qt::Key_F1), ids.help},                {QKeySequence(Qt::Key_F5), ids.refresh},
      {QKeySequence(Qt::Key_Return), ids.open},            {QKeySequence(Qt::Key_Enter), ids.open},
      {QKeySequence(Qt::CTRL | Qt::Key_W), ids.close},
  };
  std::vector<std::pair<QKeySequence, UINT>> keys;
  for (const auto& key : all)
    if (key.second != 0) keys.push_back(key);
  return keys;
}

CRecordListFrame::CRecordListFrame(const CListFrameTable& table) : CCommandFrame(table.minimum) {
  setWindowTitle(QString::fromUtf8(table.title));
  LoadMenu(table.menu);
  if (table.noToolBar)
    ShowToolBar(false);
  else
    LoadToolBar(table.toolBar);
  for (const auto& [keys, id] : table.keys) AddAccelerator(keys, id);
}

void CRecordListFrame::SetView(CDatabaseWindowView* view) {
  m_view = view;
  setCentralWidget(view);
  SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
}

void CRecordListFrame::closeEvent(QCloseEvent* e) {
  if (m_view->FrameMayClose()) {
    e->accept();
    return;
  }
  e->ignore();
  m_view->OnFrameClose();
}

void CRecordListFrame::changeEvent(QEvent* e) {
  CCommandFrame::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_view->Ostra()) m_view->Ostra()->Activated();
}

CRecordListView* RecordListViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CRecordListFrame*>(frame);
  return f ? dynamic_cast<CRecordListView*>(f->View()) : nullptr;
}
