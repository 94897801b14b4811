/*
 * Stacks one CBoxShelfWnd per visible row and keeps each on a shelf counted from the model's
 * display position, which is the one record of how far the list is scrolled. LayOut makes and
 * places the rows on a resize; AssignRows just gives them new shelf numbers. The scroll bar and
 * the drag zones change nothing here directly: they set the model's position, and the rows follow
 * when its notice reaches CabinetNotify. Notices about one shelf go through RowOf, which gives
 * null for a shelf out of sight.
 */
#include "ShelfListWnd.h"

#include "BoxShelfWnd.h"
#include "CabinetModel.h"
#include "CabinetPaint.h"
#include "PIMDropData.h"
#include "PIMDropTarget.h"
#include "SarnetView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

CShelfListWnd::CShelfListWnd(CSarnetView* view, QWidget* parent)
    : QWidget(parent), m_view(view), m_scroll(new QScrollBar(Qt::Vertical, this)),
      m_drop(std::make_unique<CPIMDropTarget>(this)) {
  setObjectName(QStringLiteral("shelfList"));
  m_view->Model()->SetNotifyWindow(this);
  m_cy = QFontMetrics(font()).height();
  // With a font 12 pixels high this gives 124, the same pair as the member defaults.
  m_rowHeight = m_cy + 112;
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int position) { OnScroll(position); });
  m_drop->SetDropFormat(PIMDROP_FILES | PIMDROP_TIPS | PIMDROP_SHELF | PIMDROP_BOX);
  m_drop->Register(this);
}

CShelfListWnd::~CShelfListWnd() {
  m_drop->Revoke();
  // The model may already be gone from the view here; if it is still there, it must not keep a
  // pointer to a destroyed sink.
  if (m_view->Model()) m_view->Model()->SetNotifyWindow(nullptr);
}

CBoxShelfWnd* CShelfListWnd::RowOf(int shelf) const {
  for (CBoxShelfWnd* pane : m_panes)
    if (pane->Shelf() == shelf) return pane;
  return nullptr;
}

void CShelfListWnd::resizeEvent(QResizeEvent*) {
  if (width() > 0 && height() > 0) LayOut();
}

void CShelfListWnd::LayOut() {
  m_rows = ShelfRows(width(), height(), m_rowHeight);
  // Surplus panes go from the back, so pane k still belongs to rectangle k.
  while (m_panes.size() > m_rows.size()) {
    delete m_panes.back();
    m_panes.pop_back();
  }
  const int first = m_view->Model()->GetShelfDisplayPos();
  for (size_t k = 0; k < m_rows.size(); ++k) {
    const CCabRect& r = m_rows[k];
    // For a row from 0,0 to 300,124 and m_cy 12 the pane starts at 2,2 and is 282 wide and 120
    // high, leaving the frame lines and the scroll bar's strip uncovered.
    const QRect paneRect(r.left + 2, r.top + 2, r.right - m_cy - 4 - (r.left + 2), r.bottom - 2 - (r.top + 2));
    if (k >= m_panes.size()) {
      auto* pane = new CBoxShelfWnd(m_view, first + static_cast<int>(k), this);
      pane->setObjectName(QStringLiteral("row%1").arg(k));
      m_panes.push_back(pane);
      pane->show();
    }
    if (m_panes[k]->geometry() != paneRect) m_panes[k]->setGeometry(paneRect);
    m_panes[k]->SetShelf(first + static_cast<int>(k));
  }
  const int bottom = m_rows.empty() ? height() : m_rows.back().bottom;
  m_scroll->setGeometry(width() - m_cy - 6, 2, m_cy + 4, std::max(bottom - 4, 0));
  SetScrollBar();
  update();
}

void CShelfListWnd::AssignRows() {
  const int first = m_view->Model()->GetShelfDisplayPos();
  // Numbers run on past the last shelf: at position 4 of 5 shelves, three rows get 4, 5 and 6.
  for (size_t k = 0; k < m_panes.size(); ++k) {
    m_panes[k]->SetShelf(first + static_cast<int>(k));
    m_panes[k]->update();
  }
  SetScrollBar();
}

void CShelfListWnd::SetScrollBar() {
  CCabinetModel* model = m_view->Model();
  // setRange and setValue emit valueChanged at once when they change the value. The flag keeps
  // OnScroll from writing such a value, perhaps one clamped by the new range, back to the model.
  m_settingScroll = true;
  // The range ends at the last shelf, not a page before it, so any shelf can stand in the top row.
  m_scroll->setRange(0, std::max(model->GetShelfCount() - 1, 0));
  m_scroll->setPageStep(std::max(RowCount(), 1));
  m_scroll->setValue(model->GetShelfDisplayPos());
  m_settingScroll = false;
}

void CShelfListWnd::OnScroll(int position) {
  if (m_settingScroll) return;
  CCabinetModel* model = m_view->Model();
  if (position != model->GetShelfDisplayPos()) model->SetShelfDisplayPos(position, 1);
}

void CShelfListWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const QPalette pal;
  const int rows = static_cast<int>(m_rows.size());
  for (int k = 0; k < rows; ++k) {
    const CCabRect& r = m_rows[static_cast<size_t>(k)];
    const CFrameEdges edges = RowFrameEdges(k, rows, r.right, m_cy);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
    p.drawLine(r.left + 1, r.top + 1, edges.t - 1, r.top + 1);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.left, r.bottom - 1, r.left, r.top);
    p.drawLine(r.left, r.top, edges.t, r.top);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.left, r.bottom - 1, edges.b - 1, r.bottom - 1);
  }
  // Drawn with the light pen left over from the last row.
  if (!m_rows.empty()) p.drawLine(width() - 1, 1, width() - 1, m_rows.back().bottom);
}

// Every drag-over near either end of the scroll bar counts; each fifth
// scrolls by one shelf. The list itself never takes the drop.
int32_t CShelfListWnd::OnDragOver(CPIMDropData*, uint32_t, QPoint point, uint32_t) {
  const QRect bar = m_scroll->geometry();
  const int side = bar.width();
  int zone = 0;
  if (QRect(bar.left(), bar.top(), side, side).contains(point)) zone = -1;
  if (QRect(bar.left(), bar.bottom() - side, side, side).contains(point)) zone = 1;
  // Step is also called with zone 0, so it learns when the pointer leaves both squares.
  const int step = m_autoScroll.Step(zone);
  CCabinetModel* model = m_view->Model();
  const int target = model->GetShelfDisplayPos() + step;
  if (step != 0 && target >= 0 && target <= model->GetShelfCount() - 1) model->SetShelfDisplayPos(target, 1);
  return DROPEFFECT_NONE;
}

void CShelfListWnd::CabinetNotify(int message, intptr_t wParam, intptr_t lParam) {
  CCabinetModel* model = m_view->Model();
  const int s = static_cast<int>(wParam);
  switch (message) {
    case WM_CAB_SELCHANGED: {
      // Two pairs of shelf and box, the old selection and then the new; a negative box means the
      // shelf itself.
      const int* change = reinterpret_cast<const int*>(wParam);
      for (int pair = 0; pair < 2; ++pair) {
        CBoxShelfWnd* row = RowOf(change[pair * 2]);
        if (!row) continue;
        if (change[pair * 2 + 1] < 0) row->RedrawPlate();
        else row->RedrawBox(change[pair * 2 + 1]);
        row->RedrawPlate();
      }
      break;
    }
    case WM_CAB_SHELFSCROLL:
    case WM_CAB_RELOAD:
    case WM_CAB_SHELVESMOVED:
      AssignRows();
      break;
    case WM_CAB_BOXESCHANGED:
      if (CBoxShelfWnd* row = RowOf(s)) row->ReloadBoxes();
      break;
    case WM_CAB_SHELFRENAMED:
      if (CBoxShelfWnd* row = RowOf(s)) row->RedrawPlate();
      break;
    case WM_CAB_BOXADDED:
      if (CBoxShelfWnd* row = RowOf(s)) row->BoxAdded();
      break;
    case WM_CAB_BOXRENAMED:
      if (CBoxShelfWnd* row = RowOf(s)) row->RedrawBox(static_cast<int>(lParam));
      break;
    case WM_CAB_SHELFADDED: {
      // A new shelf out of sight scrolls into the last row.
      const int rows = std::max(RowCount(), 1);
      const int first = model->GetShelfDisplayPos();
      // With three rows from shelf 0, a new shelf 5 sets position 3, and the rows show 3, 4 and 5.
      if (s < first || s >= first + rows) model->SetShelfDisplayPos(std::max(s - rows + 1, 0), 0);
      AssignRows();
      break;
    }
    case WM_CAB_SHELFREMOVED: {
      const int c = model->GetShelfCount();
      // Removing the last of two shelves while at position 1 moves the list back to 0.
      if (c > 0 && model->GetShelfDisplayPos() >= c) model->SetShelfDisplayPos(c - 1, 0);
      AssignRows();
      break;
    }
    default: break;
  }
}
