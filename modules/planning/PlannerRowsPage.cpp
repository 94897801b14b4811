/*
 * Coordinates one drag at a time across a stack of planner rows and passes their other input up to
 * the parent widget. A left press in RowMouse finds the row that is tracking and keeps it in
 * m_source. Each move then goes to the parent first, after which DragStep asks the source row for
 * the new dates and hands the feedback to the target row, and ShowDragBalloon words those dates.
 * Release, Escape and key presses reset m_source to -1, and while it is -1 RowMouse drops moves
 * and left releases.
 */
#include "PlannerRowsPage.h"

#include "CodePage.h"
#include "Ostra.h"
#include "PIMPlanner.h"
#include "PageMouse.h"
#include "PlanPaneLink.h"
#include "VAVARaraze.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

CPlannerRowsPage::CPlannerRowsPage(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link, QWidget* parent)
    : QWidget(parent), m_host(host), m_db(db), m_obj(obj), m_link(link) {
  m_dataFrom = m_dataTo = CPIMTime(1901, 1, 1, 0, 0, 0);
}

CPlannerRowsPage::~CPlannerRowsPage() = default;

bool CPlannerRowsPage::CreateBalloon() {
  if (!m_balloon.Create(this, nullptr)) return false;
  m_balloon.SetOffset(QPoint(0, 0), 6);
  return true;
}

// The new row is only returned, not put into m_rows; TrimRows deletes just what the caller has
// stored there.
CPIMPlanner* CPlannerRowsPage::MakeRow(int32_t folder, int barY, int viewMode, const QRect& rect, const char* name,
                                       const char* failureText) {
  auto* row = new (std::nothrow) CPIMPlanner(m_host, m_db, m_obj, folder, barY, viewMode, &m_balloon, this);
  if (!row) {
    if (m_host) m_host->ChangeUIState(0);
    VAVARaraze(this).TmpWarnMessageBox(Utf8ToCp932(failureText), 0x30);
    if (m_host) m_host->ChangeUIState(1);
    return nullptr;
  }
  row->setObjectName(QString::fromLatin1(name));
  row->SetPage(this);
  row->SetMoveNotice(m_notice);
  row->setGeometry(rect);
  row->show();
  return row;
}

// Rows go from the bottom up, each leaving m_rows before it is deleted so that the list holds no
// dangling pointer. n must not be negative; 0 empties the list.
void CPlannerRowsPage::TrimRows(int n) {
  while (static_cast<int>(m_rows.size()) > n) {
    CPIMPlanner* row = m_rows.back();
    m_rows.pop_back();
    if (row) {
      row->ClearItems();
      delete row;
    }
  }
}

// Each row begins one pixel early: at height 32, y 30 gives row 0 and y 31 gives row 1. The result
// is not limited to existing rows, so DragStep clamps it.
int CPlannerRowsPage::TargetRowAt(int y) const { return m_rowHeight > 0 ? (y + 1) / m_rowHeight : 0; }

bool CPlannerRowsPage::DragStep() {
  m_dragActive = true;
  bool changed = false;
  if (m_vertical && !m_rows.empty()) {
    const int r = AdjustTarget(std::clamp(TargetRowAt(m_last.y()), 0, static_cast<int>(m_rows.size()) - 1));
    if (r != m_target) {
      m_target = r;
      changed = true;
    }
  }
  if (m_source < 0 || m_source >= static_cast<int>(m_rows.size()) || !m_rows[static_cast<size_t>(m_source)]) return false;
  CPIMPlanner* source = m_rows[static_cast<size_t>(m_source)];
  // The source row is told the row's number in the scrolled list: with m_firstRow 3 and m_target 2
  // it gets 5.
  const int display = m_firstRow + m_target;
  const bool moved = source->GetDragResult(&m_dragStart, &m_dragEnd, &m_feedback, &m_feedbackColour, display);
  // Checked again because AdjustTarget runs after the clamp, and a drag that is not vertical keeps
  // the unclamped target from the press.
  if (m_target >= 0 && m_target < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(m_target)]) {
    QRect shown = m_feedback;
    m_rows[static_cast<size_t>(m_target)]->SetFeedback(shown, m_feedbackColour);
    m_rows[static_cast<size_t>(m_target)]->update();
  }
  return changed || moved;
}

void CPlannerRowsPage::DragStarted(CPIMPlanner*, bool horizontal, bool vertical, int kind) {
  m_dragKind = kind;
  m_vertical = vertical;
  if (m_link) m_link->ItemDragStarted(horizontal, vertical, kind);
}

void CPlannerRowsPage::OpenRequested(CPIMPlanner*, int windowKind, const CSelectTips& ids) {
  if (m_link) m_link->OpenRecord(windowKind, ids);
}

void CPlannerRowsPage::EscapePressed(CPIMPlanner*) {
  m_dragActive = false;
  m_source = -1;
  HideBalloon();
  // The pane is in the row's drag too: without this it would go on
  // scrolling at its edges with no button held.
  if (m_link) m_link->ItemDragCancelled();
}

void CPlannerRowsPage::RowMouse(CPIMPlanner*, const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
    m_last = at;
    m_source = -1;
    m_feedback = QRect();
    // The rows are asked which one took the press; with none tracking, the press ends here and the
    // parent does not see it.
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i] && m_rows[i]->Row().Tracking()) m_source = static_cast<int>(i);
    if (m_source < 0) return;
    m_target = TargetRowAt(at.y());
    ForwardMouseToParent(this, event);
    return;
  }
  if (event.type() == QEvent::MouseMove) {
    if (m_source < 0) return;
    m_last = at;
    ForwardMouseToParent(this, event);
    if (DragStep()) update();
    ShowDragBalloon();
    return;
  }
  if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton) {
    if (m_source < 0) return;
    m_last = at;
    // The drag state is cleared before forwarding, so DragActive is already false when the parent
    // handles the release.
    m_dragActive = false;
    m_source = -1;
    ForwardMouseToParent(this, event);
    HideBalloon();
    return;
  }
  ForwardMouseToParent(this, event);
}

void CPlannerRowsPage::RowWheel(CPIMPlanner*, const QWheelEvent& event) {
  if (!parentWidget()) return;
  // The position is recomputed in the parent's coordinates, while the global position and deltas
  // stay as they were.
  QWheelEvent mapped(parentWidget()->mapFromGlobal(event.globalPosition()), event.globalPosition(), event.pixelDelta(),
                     event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted());
  QCoreApplication::sendEvent(parentWidget(), &mapped);
}

void CPlannerRowsPage::wheelEvent(QWheelEvent* event) { RowWheel(nullptr, *event); }

void CPlannerRowsPage::mousePressEvent(QMouseEvent* event) { ForwardMouseToParent(this, *event); }
void CPlannerRowsPage::mouseReleaseEvent(QMouseEvent* event) { ForwardMouseToParent(this, *event); }

void CPlannerRowsPage::keyPressEvent(QKeyEvent* event) {
  m_dragActive = false;
  m_source = -1;
  HideBalloon();
  if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), event);
}

void CPlannerRowsPage::ShowDragBalloon() {
  if (!m_dragActive || m_dragStart.GetTime() == 0) return;
  const CPIMTime& s = m_dragStart;
  const CPIMTime& e = m_dragEnd;
  const QString from = FromCp932(s.Format("%#PIMDATE"));
  QString text;
  // An end time of 0 means no end date, so the start stands alone. Otherwise the end leaves out
  // what it shares with the start: the day alone within a month, month and day within a year, the
  // full date across years.
  if (e.GetTime() == 0) {
    text = from;
  } else if (s.GetYear() == e.GetYear() && s.GetMonth() == e.GetMonth()) {
    text = QStringLiteral("%1～%2日(%3)").arg(from).arg(e.GetDay(), 2).arg(BalloonDate(e));
  } else if (s.GetYear() == e.GetYear()) {
    text = QStringLiteral("%1～%2月%3日(%4)").arg(from).arg(e.GetMonth(), 2).arg(e.GetDay(), 2).arg(BalloonDate(e));
  } else {
    text = from + QStringLiteral("～") + FromCp932(e.Format("%#PIMDATE"));
  }
  m_balloonText = text;
  const int w = QFontMetrics(font()).horizontalAdvance(text);
  // Centred on the pointer, then kept on the page: with w 96 and a page 200 wide, pointer x 190
  // gives 140, cut to 100. The inner max keeps the upper bound from falling below 0, which
  // std::clamp requires, when the text is wider than the page.
  const int x = std::clamp(m_last.x() - (w + 4) / 2, 0, std::max(0, width() - w - 4));
  m_balloon.ShowBalloon(ToCp932(text), QPoint(x, BalloonY()));
}

void CPlannerRowsPage::HideBalloon() { m_balloon.ShowBalloon(std::string(), QPoint(0, 0)); }

void CPlannerRowsPage::keyReleaseEvent(QKeyEvent* event) {
  if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), event);
}
