/*
 * Runs a drag to its end and reports the outcome as a result code and an effect. DoDragDrop hands
 * the data to the replaceable runner when one is set and to RunQDrag otherwise. Both answer in
 * DROPEFFECT_ bits, which ToActions and FromAction translate to and from Qt's actions.
 */
#include "PIMDropSource.h"

#include "NestedLoopScope.h"
#include "PIMDataObject.h"

#include <QApplication>
#include <QDrag>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

CPIMDropSource::DragRunner& Runner() {
  // Built on first use, so it can be set even during static initialisation; while it is empty,
  // QDrag runs the drag.
  static CPIMDropSource::DragRunner runner;
  return runner;
}

Qt::DropActions ToActions(uint32_t effects) {
  Qt::DropActions actions;
  if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  return actions;
}

uint32_t FromAction(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

// An arrow with a small curved link mark at its lower right.
QPixmap LinkCursorPixmap() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF arrow[] = {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}};
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(arrow, 7);
  p.setBrush(Qt::white);
  p.drawRect(14, 18, 12, 12);
  p.setPen(QPen(Qt::black, 1.5));
  // Qt counts arc angles in sixteenths of a degree: 180 * 16 is a half circle, whose right end
  // (24, 25) is where the line below starts.
  p.drawArc(16, 21, 8, 8, 0, 180 * 16);
  p.drawLine(QPointF(24, 25), QPointF(20, 29));
  return pixmap;
}

uint32_t RunQDrag(CPIMDataObject* data, uint32_t allowed, bool linkCursor, QObject* dragSource) {
  QObject* owner = dragSource ? dragSource : QApplication::activeWindow();
  if (!owner) owner = qApp;
  auto* drag = new QDrag(owner);
  drag->setMimeData(data);
  if (linkCursor) {
    const QPixmap cursor = LinkCursorPixmap();
    for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) drag->setDragCursor(cursor, a);
  }
  const Qt::DropActions actions = ToActions(allowed);
  // Copy is proposed first when it is allowed, so allowed 3 (copy and move) does not default to a
  // move; IgnoreAction leaves the choice to Qt.
  const Qt::DropAction defaultAction = (allowed & DROPEFFECT_COPY) ? Qt::CopyAction : Qt::IgnoreAction;
  const Qt::DropAction done = drag->exec(actions, defaultAction);
  // The drag owns data since setMimeData, so data goes with it when the deferred delete runs.
  drag->deleteLater();
  return FromAction(done);
}

}  // namespace

CPIMDropSource::CPIMDropSource() = default;

void CPIMDropSource::SetLinkCursor() { m_linkCursor = true; }

void CPIMDropSource::SetDragRunner(DragRunner runner) { Runner() = std::move(runner); }

int32_t DoDragDrop(CPIMDataObject* data, CPIMDropSource* source, uint32_t allowed, uint32_t* effect,
                   QObject* dragSource) {
  uint32_t done = DROPEFFECT_NONE;
  if (data) {
    // The drag is a loop of the source's window: a close that comes during
    // it waits until the drag has ended and its source has had the answer.
    CNestedLoopScope loop(dragSource ? dragSource : QApplication::activeWindow());
    if (Runner()) {
      done = Runner()(data, allowed);
      // A runner only borrows data and must not delete it.
      delete data;
    } else {
      done = RunQDrag(data, allowed, source && source->IsLinkCursor(), dragSource);
    }
  }
  // A target may only take an effect the source allowed.
  if ((done & allowed) == 0) done = DROPEFFECT_NONE;
  // With allowed 1 and an answer of 2, the mask gives 0, so the caller sees no effect and a
  // cancel; null data ends the same way.
  if (effect) *effect = done;
  return done == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}
