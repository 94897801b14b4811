#include "RecordListFrame.h"

#include "RecordListView.h"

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

CRecordListFrame::CRecordListFrame(const CListFrameTable& table) : CViewFrame(table.minimum, EActivation::kActivated) {
  setWindowTitle(QString::fromUtf8(table.title));
  LoadFrameTable({table.menu, table.toolBar, table.keys});
}

void CRecordListFrame::SetView(CRecordListView* view) {
  m_view = view;
  setCentralWidget(view);
  SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
}

void CRecordListFrame::OnCloseAsked() { m_view->OnFrameClose(); }

COstra* CRecordListFrame::FrameHost() const { return m_view ? m_view->Ostra() : nullptr; }

CRecordListView* RecordListViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CRecordListFrame*>(frame);
  return f ? f->View() : nullptr;
}
