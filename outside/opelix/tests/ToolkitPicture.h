#pragma once
// What the toolkit's own reader makes of a picture's bytes, held as the
// suite holds a picture (in its true colours, or shrunk into a cell): what
// the suite showed before it read GIFs and bitmaps itself, to compare with.
#include "PictureShrink.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

namespace opelixtest {

inline QImage ToolkitPicture(const QByteArray& bytes, const char* format, const QSize& fit = QSize()) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QImage read = reader.read();
  if (read.isNull()) return read;
  const QImage held =
      read.convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (!fit.isValid()) return held;
  // Shrunk a strip at a time, or scaled up smoothly, as a thumbnail is.
  const QSize shown = read.size().scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  if (shown.width() <= read.width() && shown.height() <= read.height()) return ShrinkToTrueColour(read, shown);
  return held.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The same form and the same pixels: an opaque picture's by their colour
// (whatever alpha byte it keeps), a see-through one's as they are stored.
inline ::testing::AssertionResult SamePixels(const QImage& got, const QImage& want) {
  if (got.isNull() || want.isNull()) return ::testing::AssertionFailure() << "a null picture";
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height() << ", want " << want.width()
                                         << "x" << want.height();
  if (got.format() != want.format())
    return ::testing::AssertionFailure() << "format " << got.format() << ", want " << want.format();
  const bool opaque = got.format() == QImage::Format_RGB32;
  for (int y = 0; y < got.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(got.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
    for (int x = 0; x < got.width(); ++x) {
      const QRgb p = opaque ? a[x] | 0xFF000000u : a[x], q = opaque ? b[x] | 0xFF000000u : b[x];
      if (p != q)
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << std::hex << p << ", want " << q;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace opelixtest
