/*
 * Shows one picture in a scrolling pane. The scroll bars' values are the only record of the
 * position: SetRanges fits their limits to picture and pane, and paintEvent draws from them. A new
 * picture or a resize therefore has to go through SetRanges, and focus changes set a flag and
 * repaint.
 */
#include "MemoImageWnd.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <tuple>

CMemoImageWnd::CMemoImageWnd(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("imagePane"));
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  SetRanges();
}

// The bars go back to 0 so that a new picture starts at its top-left corner. The explicit update
// is needed because bars already at 0 report no movement.
void CMemoImageWnd::SetPicture(const QImage& image) {
  m_picture = image;
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  SetRanges();
  viewport()->update();
}

void CMemoImageWnd::SetRanges() {
  const QSize client = viewport()->size();
  const QSize picture = m_picture.isNull() ? QSize() : m_picture.size();
  // A picture 600 wide in a pane 400 wide gives the range 0 to 200 and a page of 200. A smaller or
  // null picture gives a negative excess, cut to 0, and the bar hides. The page step stays at
  // least 1 even in a pane with no width.
  for (auto [bar, over, page] : {std::tuple{horizontalScrollBar(), picture.width() - client.width(), client.width()},
                                 std::tuple{verticalScrollBar(), picture.height() - client.height(), client.height()}}) {
    bar->setRange(0, std::max(0, over));
    bar->setSingleStep(5);
    bar->setPageStep(std::max(1, page / 2));
  }
}

void CMemoImageWnd::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  SetRanges();
}

void CMemoImageWnd::scrollContentsBy(int, int) { viewport()->update(); }

void CMemoImageWnd::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), Qt::white);
  // The offset is negative: with the bar at 50 the picture starts 50 pixels left of the pane.
  const QPoint at(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  if (!m_picture.isNull()) p.drawImage(at, m_picture);
  if (!m_focusFrame) return;
  QPen pen(QColor(0, 0, 160));
  pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  // With a picture the frame follows the picture's edges and scrolls with them; an empty pane is
  // framed itself. The right and bottom edges come in by 1 because drawRect draws one pixel past
  // the width and height.
  if (m_picture.isNull())
    p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
  else
    p.drawRect(QRect(at, m_picture.size()).adjusted(0, 0, -1, -1));
}

void CMemoImageWnd::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  QAbstractScrollArea::mousePressEvent(e);
}

void CMemoImageWnd::focusInEvent(QFocusEvent* e) {
  m_focusFrame = true;
  viewport()->update();
  QAbstractScrollArea::focusInEvent(e);
}

void CMemoImageWnd::focusOutEvent(QFocusEvent* e) {
  m_focusFrame = false;
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(e);
}

// An ignored key event passes on to the parent widget. The listed letters go there only with Ctrl,
// Tab and Backtab in either case; other keys, the arrows among them, reach the base class, which
// scrolls.
void CMemoImageWnd::keyPressEvent(QKeyEvent* e) {
  // The window's command keys (Ctrl+A, C, N, P, S, V, W, X, Z and Tab)
  // belong to the window, not to the pane.
  const bool control = e->modifiers() & Qt::ControlModifier;
  switch (e->key()) {
    case Qt::Key_A: case Qt::Key_C: case Qt::Key_N: case Qt::Key_P: case Qt::Key_S:
    case Qt::Key_V: case Qt::Key_W: case Qt::Key_X: case Qt::Key_Z:
      if (control) {
        e->ignore();
        return;
      }
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      e->ignore();
      return;
    default: break;
  }
  QAbstractScrollArea::keyPressEvent(e);
}
