#include "PrintDecoderFeed.h"

#include "InkData.h"
#include "OImageData.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Steps a layout may take: a few a byte, and a few more.
constexpr uint64_t kStepsPerByte = 4, kFixedSteps = 16;
// The drawing is clipped to an image this tall at most: what lies below
// is laid out all the same.
constexpr int kTallestDrawing = 4096;

std::string Linear(const char* what, uint64_t steps, size_t size) {
  if (steps <= kStepsPerByte * size + kFixedSteps) return {};
  return std::string(what) + ": " + std::to_string(steps) + " steps for " + std::to_string(size) + " bytes";
}

std::string FeedInk(const uint8_t* data, size_t size) {
  // An empty field is no stream, and none holds more than a 16-bit length.
  if (size == 0 || size > 0xFFFF) return {};
  const auto length = static_cast<uint16_t>(size);
  const std::pair<int, int> lineSizes[] = {{320, 16},
                                           {1 + static_cast<int>(size % 97), 1 + static_cast<int>(size % 29)}};
  for (const auto& [width, height] : lineSizes) {
    const std::string at = " (lines of " + std::to_string(width) + " x " + std::to_string(height) + ")";
    CInkData ink;
    if (ink.InkDataSet(data, length) != CInkData::kDone) return "the stream is not taken" + at;
    int laidOut = 0;
    {
      QImage scratch(width, height, QImage::Format_RGB32);
      QPainter measure(&scratch);
      laidOut = ink.CalcHeight(&measure, width, height);
    }
    std::string verdict = Linear("the layout", ink.Steps(), size);
    if (!verdict.empty()) return verdict + at;
    // A glyph is drawn on lines of 3 pixels at least.
    const int most = 2 + CInkData::kMaxLines * std::max(height, 3);
    if (laidOut < 2 + height || laidOut > most)
      return "a layout of " + std::to_string(laidOut) + " pixels, past " + std::to_string(most) + at;
    QImage drawn(width, std::min(laidOut, kTallestDrawing), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    int used = 0;
    int result = 0;
    {
      QPainter painter(&drawn);
      result = ink.ImageSetToDC(&painter, &used, data, length, width, height);
    }
    if (result != CInkData::kDone) return "the drawing answers " + std::to_string(result) + at;
    verdict = Linear("the drawing", ink.Steps(), size);
    if (!verdict.empty()) return verdict + at;
    if (used != laidOut)
      return "the drawing used " + std::to_string(used) + " pixels, the layout said " + std::to_string(laidOut) + at;
  }
  return {};
}

// Whether the image shows the bitmap: its first width bits of each row
// alike (a set bit white in both).
bool ShowsBitmap(const QImage& image, const CMonoBitmap& bitmap) {
  if (image.width() != bitmap.width || image.height() != bitmap.height) return false;
  const int whole = bitmap.width / 8, rest = bitmap.width % 8;
  const bool whiteIsOne = image.color(1) == qRgb(255, 255, 255) && image.color(0) == qRgb(0, 0, 0);
  if (!whiteIsOne) return false;
  for (int y = 0; y < bitmap.height; ++y) {
    const uint8_t* shown = image.constScanLine(y);
    const uint8_t* bits = bitmap.bits.data() + static_cast<size_t>(y) * bitmap.widthBytes;
    if (std::memcmp(shown, bits, static_cast<size_t>(whole)) != 0) return false;
    const auto mask = static_cast<uint8_t>(0xFF00 >> rest);
    if (rest && ((shown[whole] ^ bits[whole]) & mask) != 0) return false;
  }
  return true;
}

std::string FeedOrganizerImage(const uint8_t* data, size_t size) {
  if (size > 0xFFFF) return {};
  COImageData picture;
  uint16_t width = 0, height = 0;
  if (picture.ImgDataSet(data, static_cast<uint16_t>(size)) != 1)
    return picture.IsHeld() || picture.GetImageRect(&width, &height) != 0 ? "a refused record is held" : "";
  if (picture.GetImageRect(&width, &height) != 1) return "a taken record has no size";
  // The header gives the largest x and y, least significant byte first.
  if (width != (data[2] | data[3] << 8) + 1 || height != (data[4] | data[5] << 8) + 1)
    return "a size of " + std::to_string(width) + " x " + std::to_string(height) + " that is not the header's";
  CMonoBitmap bitmap;
  const bool unpacked = picture.ImageConvertToBMP(&bitmap) == 1;
  const QImage image = picture.ToImage();
  if (unpacked == image.isNull()) return unpacked ? "an unpacked picture makes no image" : "an image of no picture";
  if (!unpacked) return {};
  if (bitmap.width != width || bitmap.height != height || bitmap.widthBytes != (width + 15) / 16 * 2 ||
      bitmap.bits.size() != static_cast<size_t>(bitmap.widthBytes) * height)
    return "the unpacked bitmap is not of its record's size";
  // Two bytes of runs make at most 129; rows without runs take as many
  // bytes as they hold, and their words half a byte at most beside them.
  const size_t most = (size + 1) / 2 * 129;
  if (bitmap.bits.size() > most)
    return "a picture of " + std::to_string(bitmap.bits.size()) + " bytes from " + std::to_string(size);
  if (!ShowsBitmap(image, bitmap)) return "the image is not the unpacked bitmap";
  return {};
}

}  // namespace

std::string FeedPrintDecoder(EPrintDecoder decoder, const uint8_t* data, size_t size) {
  static const uint8_t kNothing = 0;
  if (!data) data = &kNothing;
  switch (decoder) {
    case EPrintDecoder::kInk: return FeedInk(data, size);
    case EPrintDecoder::kOrganizerImage: return FeedOrganizerImage(data, size);
  }
  return "no such decoder";
}
