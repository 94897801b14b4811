#include "PictureShrink.h"

#include "PictureRows.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows converted to 32 bits at a time: a few hundred kilobytes for the
// widest pictures the decoders take.
constexpr int kStripRows = 32;

}  // namespace

QImage ShrinkToTrueColour(const QImage& picture, const QSize& size) {
  if (picture.isNull() || size.isEmpty() || size.width() > picture.width() || size.height() > picture.height())
    return {};
  const bool alpha = picture.hasAlphaChannel();
  const QImage::Format work = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  CPictureRows rows(picture.size(), size, alpha);
  if (!rows.Made()) return {};
  const int width = picture.width();
  for (int top = 0; top < picture.height(); top += kStripRows) {
    const int count = std::min(kStripRows, picture.height() - top);
    // The strip's rows in the stored depth, then in 32 bits: the palette or
    // grey ramp is applied here, a strip at a time.
    const QImage strip = picture.copy(0, top, width, count).convertToFormat(work);
    if (strip.isNull()) return {};
    for (int r = 0; r < count; ++r) {
      std::memcpy(rows.Row(), strip.constScanLine(r), static_cast<size_t>(width) * sizeof(QRgb));
      rows.Put();
    }
  }
  return rows.Take();
}
