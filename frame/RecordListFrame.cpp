#include "RecordListFrame.h"

#include "RecordListView.h"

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
