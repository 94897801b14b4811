/*
 * Builds the button and key tables record windows share, and turns Qt's close, activation and show
 * events into calls on the derived frame. The tables go in through LoadFrameTable. A close event
 * only asks the derived class, while activation and show both lead to ReportActivation.
 */
#include "ViewFrame.h"

#include "Ostra.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>

std::vector<CToolButton> RecordFrameToolBar(const CRecordButtonIds& ids) {
  return {{ids.board, "貼る", "", EToolIcon::Board},
          {ids.list, "ﾘｽﾄ", "", EToolIcon::List},
          {ids.close, "閉じる", "", EToolIcon::Close},
          {ids.add, "新規", "", EToolIcon::New},
          {ids.store, "登録", "", EToolIcon::Store}};
}

std::vector<std::pair<QKeySequence, UINT>> RecordFrameKeys(const CRecordKeyIds& ids) {
  return {{QKeySequence(Qt::CTRL | Qt::Key_N), ids.add},      {QKeySequence(Qt::CTRL | Qt::Key_S), ids.store},
          {QKeySequence(Qt::CTRL | Qt::Key_W), ids.close},    {QKeySequence(Qt::CTRL | Qt::Key_Z), ids.undo},
          {QKeySequence(Qt::CTRL | Qt::Key_X), ids.cut},      {QKeySequence(Qt::CTRL | Qt::Key_C), ids.copy},
          {QKeySequence(Qt::CTRL | Qt::Key_V), ids.paste},    {QKeySequence(Qt::CTRL | Qt::Key_A), ids.selectAll},
          {QKeySequence(Qt::Key_F5), ids.refresh},            {QKeySequence(Qt::Key_F1), ids.help}};
}

CViewFrame::CViewFrame(const QSize& minimum, EActivation when) : CCommandFrame(minimum), m_when(when) {}

void CViewFrame::LoadFrameTable(const CFrameTable& table) {
  LoadMenu(table.menu);
  if (!table.toolBar.empty()) LoadToolBar(table.toolBar);
  for (const auto& [keys, id] : table.keys) AddAccelerator(keys, id);
}

void CViewFrame::closeEvent(QCloseEvent* e) {
  // The view closes the frame itself when it agrees, through its own
  // closing path; the frame's default would delete it under the view.
  e->ignore();
  OnCloseAsked();
}

void CViewFrame::changeEvent(QEvent* e) {
  CCommandFrame::changeEvent(e);
  // Qt sends ActivationChange when the window loses activation too; the isActiveWindow test lets
  // only the gain through.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) ReportActivation();
}

void CViewFrame::showEvent(QShowEvent* e) {
  CCommandFrame::showEvent(e);
  // In this mode a window that is shown and then activated reports twice, so an OnFrameActivated
  // override must bear being run again.
  if (m_when == EActivation::kShownOrActivated) ReportActivation();
}

void CViewFrame::ReportActivation() {
  OnFrameActivated();
  // Show or activation can come while the host is still null. OnFrameActivated has run even then,
  // so an override cannot count on a host.
  if (COstra* host = FrameHost()) host->Activated();
}
