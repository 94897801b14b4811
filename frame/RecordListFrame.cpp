#include "RecordListFrame.h"

#include "Ostra.h"
#include "RecordListView.h"

#include <QCloseEvent>
#include <QEvent>

CRecordListFrame::CRecordListFrame(const CListFrameTable& table) : CCommandFrame(table.minimum) {
  setWindowTitle(QString::fromUtf8(table.title));
  LoadMenu(table.menu);
  // A list without tool-bar buttons shows no empty strip above its form.
  if (table.toolBar.empty())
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
