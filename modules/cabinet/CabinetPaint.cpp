/*
 * Paints the cabinet's frames, boards, spines and labels straight onto the caller's painter,
 * keeping nothing between calls. The board ends by drawing the sunken frame over its own edge. A
 * label is split into upright and turned pieces first, then drawn piece by piece with the
 * painter's current font, so the caller sets the font beforehand.
 */
#include "CabinetPaint.h"

#include "CodePage.h"
#include "SarnetRules.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

void DrawSunken(QPainter& p, const QRect& r) {
  const QPalette pal;
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(r.left(), r.bottom(), r.left(), r.top());
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  // Light comes last and so takes the bottom-left and top-right corner pixels.
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.bottom(), r.right(), r.top());
}

void DrawBoard(QPainter& p, const QRect& r, int bandTop) {
  const QRect inner = r.adjusted(2, 2, -2, -1);
  p.fillRect(inner, QColor(0x33, 0x33, 0x33));
  // The height leaves the last inner row dark: for r 100 by 100 at the origin, inner ends at row
  // 98 and the default band covers 73 to 97.
  const QRect band(inner.left(), bandTop >= 0 ? bandTop : inner.bottom() - 25, inner.width(),
                   inner.bottom() - (bandTop >= 0 ? bandTop : inner.bottom() - 25));
  p.fillRect(band, QColor(0x80, 0x80, 0x80));
  p.save();
  p.setClipRect(band);
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  // Starts left of zero so that slanted lines also reach the band's left end; the clip trims the
  // overhang.
  for (int x = -11; x < inner.right(); x += 15) p.drawLine(x, band.bottom(), x + 25, band.bottom() - 25);
  p.restore();
  DrawSunken(p, r);
}

void DrawSpine(QPainter& p, int x, int y, int width, const QColor& accent) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF spine(x + 1, y, 38, 94);
  // At width 30 this cuts off the right edge, yet the hole, ending at x + 26, stays whole.
  p.setClipRect(QRect(x, y, width, 94));
  p.setPen(QPen(accent.darker(160), 1));
  p.setBrush(accent);
  p.drawRoundedRect(spine, 3, 3);
  // The finger hole at the foot of the box.
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(QRectF(x + 12, y + 86 - 2, 14, 6));
  p.restore();
}

void DrawLabel(QPainter& p, const QRect& label, bool selected, const std::string& name, int cy) {
  p.fillRect(label, selected ? QColor(255, 255, 128) : QColor(Qt::white));
  if (name.empty()) return;
  p.save();
  p.setClipRect(label.adjusted(2, 1, -2, -2));
  p.setPen(Qt::black);
  const QFontMetrics fm(p.font());
  // Runs are measured after conversion, as they will be drawn.
  const auto pieces = VerticalLabel(name, fm.height(), label.height(),
                                    [&](const std::string& run) { return fm.horizontalAdvance(FromCp932(run)); });
  for (const CLabelPiece& piece : pieces) {
    const QString text = FromCp932(piece.text);
    const int top = label.top() + 1 + piece.y;
    if (!piece.turned) {
      p.drawText(QRect(label.left(), top, label.width(), piece.height), Qt::AlignHCenter | Qt::AlignTop, text);
      continue;
    }
    p.save();
    // Turned a quarter clockwise, a glyph's top points right: its body lies
    // between baseline - descent and baseline + ascent across the strip, so
    // the baseline goes where that span is centred.
    p.translate(label.left() + label.width() / 2 - (fm.ascent() - fm.descent()) / 2, top);
    // For a label 20 wide, ascent 11 and descent 3, the baseline sits 6 in and glyphs span 3 to
    // 17. Rotating before the translation would turn that offset too.
    p.rotate(90);
    p.drawText(0, 0, text);
    p.restore();
  }
  (void)cy;
  p.restore();
}
