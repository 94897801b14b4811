#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Each picture is drawn on a 16 x 16 grid; the painter is scaled to the
// size asked for.
using DrawFn = void (*)(QPainter&);

const QColor kInk(40, 40, 40);

void DrawBoard(QPainter& p) {
  // A yellow note held by a red pin.
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(255, 230, 110));
  p.drawRect(QRectF(2.5, 4.5, 11, 10));
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(5, 9), QPointF(11, 9));
  p.drawLine(QPointF(5, 12), QPointF(10, 12));
  p.setBrush(QColor(210, 40, 40));
  p.drawEllipse(QPointF(8, 4), 2.5, 2.5);
}

void DrawList(QPainter& p) {
  // Three rows, each a mark and a line.
  p.setPen(Qt::NoPen);
  for (const int y : {3, 7, 11}) {
    p.setBrush(QColor(40, 90, 180));
    p.drawRect(QRectF(1.5, y, 3, 3));
    p.setBrush(kInk);
    p.drawRect(QRectF(6, y + 0.5, 8.5, 2));
  }
}

void DrawClose(QPainter& p) {
  // A dark red cross.
  p.setPen(QPen(QColor(180, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 4), QPointF(12, 12));
  p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void DrawNew(QPainter& p) {
  // A blank page with a folded corner and a green plus.
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(9.5, 1.5);
  page.lineTo(12.5, 4.5);
  page.lineTo(12.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
  p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
  p.setPen(QPen(QColor(30, 140, 40), 2.2));
  p.drawLine(QPointF(11.5, 9), QPointF(11.5, 15));
  p.drawLine(QPointF(8.5, 12), QPointF(14.5, 12));
}

void DrawStore(QPainter& p) {
  // A disk: its body, its label and its shutter.
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(50, 90, 170));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1.5, 8, 5.5));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(5, 10, 6, 4.5));
}

struct CToolIconRow {
  EToolIcon kind;
  const char* themeName;  // freedesktop icon naming
  DrawFn draw;            // the picture without a theme
};

// Which picture each kind of command shows.
constexpr CToolIconRow kRows[] = {
    {EToolIcon::Board, "edit-paste", DrawBoard},
    {EToolIcon::List, "view-list-details", DrawList},
    {EToolIcon::Close, "window-close", DrawClose},
    {EToolIcon::New, "document-new", DrawNew},
    {EToolIcon::Store, "document-save", DrawStore},
};

const CToolIconRow* RowOf(EToolIcon kind) {
  for (const auto& row : kRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

QPixmap Drawn(DrawFn draw, int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / 16.0, side / 16.0);
  draw(p);
  return pixmap;
}

}  // namespace

QIcon DrawnToolIcon(EToolIcon kind) {
  const CToolIconRow* row = RowOf(kind);
  if (!row) return QIcon();
  QIcon icon;
  for (const int side : {16, 24, 32}) icon.addPixmap(Drawn(row->draw, side));
  return icon;
}

QIcon ToolIcon(EToolIcon kind) {
  const CToolIconRow* row = RowOf(kind);
  if (!row) return QIcon();
  const QString name = QString::fromLatin1(row->themeName);
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return DrawnToolIcon(kind);
}
