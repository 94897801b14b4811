/*
 * Measures and paints the text through one routine, LayOut, so the height promised to Qt's layouts
 * matches the lines drawn. Both size hints cap the width at Widest and take the height from
 * heightForWidth, while paintEvent lays the text out again at the width really given.
 */
#include "PathLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

CPathLabel::CPathLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

int CPathLabel::Widest() const { return fontMetrics().averageCharWidth() * 40; }

int CPathLabel::LayOut(QTextLayout& layout, int width) const {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setFont(font());
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Margins can exceed the width: 10 less 6 and 6 gives -2, which becomes 1.
    line.setLineWidth(std::max(1, width));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  // Rounded up, 30.2 to 31, so the last line is not cut off.
  return static_cast<int>(std::ceil(height));
}

int CPathLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  QTextLayout layout(text());
  return LayOut(layout, width - m.left() - m.right()) + m.top() + m.bottom();
}

QSize CPathLabel::sizeHint() const {
  const QSize natural = QLabel::sizeHint();
  if (natural.width() <= Widest()) return natural;
  return {Widest(), heightForWidth(Widest())};
}

QSize CPathLabel::minimumSizeHint() const {
  const QSize natural = QLabel::minimumSizeHint();
  if (natural.width() <= Widest()) return natural;
  return {Widest(), heightForWidth(Widest())};
}

void CPathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // QLabel's own painting is bypassed, so the disabled colour must be chosen here.
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  const QRect area = contentsRect();
  QTextLayout layout(text());
  LayOut(layout, area.width());
  layout.draw(&painter, area.topLeft());
}
