#include "PictureCost.h"

#include "BmpRead.h"
#include "ByteOrder.h"
#include "GifRead.h"
#include "JpegMeter.h"
#include "JpegRead.h"
#include "JpegScanData.h"
#include "PngRead.h"
#include "PictureWork.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using opelix::Be16;
using opelix::Le16;
using opelix::Le32;

uint64_t Px(uint64_t w, uint64_t h) { return w * h; }

uint64_t DivUp(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// The size a picture of w x h is shown at in fit, keeping its aspect; the
// decoders shrink into it only when it is no larger than the picture.
bool Shrinks(uint32_t w, uint32_t h, const QSize& fit, QSize* shown) {
  if (!fit.isValid() || fit.isEmpty()) return false;
  *shown = QSize(static_cast<int>(std::min<uint32_t>(w, INT32_MAX)), static_cast<int>(std::min<uint32_t>(h, INT32_MAX)))
               .scaled(fit, Qt::KeepAspectRatio)
               .expandedTo(QSize(1, 1));
  return static_cast<uint32_t>(shown->width()) <= w && static_cast<uint32_t>(shown->height()) <= h;
}

// --- JPEG -------------------------------------------------------------------

struct CJpegComponent {
  int id = 0, h = 1, v = 1;
};

// The frame's components in 8 x 8 blocks, as the JPEG library lays them
// out: each component's blocks across and down, and (padded to whole
// sampling units) what its coefficient array holds.
struct CJpegFrame {
  uint32_t width = 0, height = 0;
  bool progressive = false;
  int hMax = 1, vMax = 1;
  std::vector<CJpegComponent> components;

  uint64_t BlocksAcross(const CJpegComponent& c) const { return DivUp(uint64_t{width} * c.h, 8u * hMax); }
  uint64_t BlocksDown(const CJpegComponent& c) const { return DivUp(uint64_t{height} * c.v, 8u * vMax); }
  uint64_t Blocks() const {
    uint64_t n = 0;
    for (const CJpegComponent& c : components) n += BlocksAcross(c) * BlocksDown(c);
    return n;
  }
  uint64_t StoredBlocks() const {
    uint64_t n = 0;
    for (const CJpegComponent& c : components)
      n += DivUp(BlocksAcross(c), c.h) * c.h * DivUp(BlocksDown(c), c.v) * c.v;
    return n;
  }
  // The blocks one scan goes through: an interleaved scan whole units of
  // every component in it, a scan of one component that component's.
  uint64_t ScanBlocks(const std::vector<int>& ids) const {
    std::vector<const CJpegComponent*> in;
    for (const int id : ids) {
      for (const CJpegComponent& c : components) {
        if (c.id == id) in.push_back(&c);
      }
    }
    if (in.size() != ids.size() || in.empty()) return Blocks();  // the decoder refuses it; count it all
    if (in.size() == 1) return BlocksAcross(*in[0]) * BlocksDown(*in[0]);
    uint64_t perUnit = 0;
    for (const CJpegComponent* c : in) perUnit += static_cast<uint64_t>(c->h) * c->v;
    return DivUp(width, 8u * hMax) * DivUp(height, 8u * vMax) * perUnit;
  }
};

// The frame header of a start-of-frame segment; only the frames the JPEG
// library decodes at 8 bits (baseline, extended, progressive; Huffman or
// arithmetic coded).
bool ReadJpegFrame(unsigned char marker, const unsigned char* s, size_t length, CJpegFrame& frame) {
  if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2 && marker != 0xC9 && marker != 0xCA) return false;
  if (length < 8 || s[2] != 8) return false;
  frame.progressive = marker == 0xC2 || marker == 0xCA;
  frame.height = Be16(s + 3);
  frame.width = Be16(s + 5);
  const int count = s[7];
  if (frame.width == 0 || frame.height == 0 || count < 1 || count > 4 || length < 8u + 3u * count) return false;
  for (int i = 0; i < count; ++i) {
    const unsigned char* c = s + 8 + 3 * i;
    CJpegComponent component{c[0], c[1] >> 4, c[1] & 15};
    if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4) return false;
    frame.hMax = std::max(frame.hMax, component.h);
    frame.vMax = std::max(frame.vMax, component.v);
    frame.components.push_back(component);
  }
  return true;
}

// Every segment from the start marker to the end marker, counting the
// blocks of every scan the file holds: a progressive file may repeat its
// scans, and each goes through all the blocks of its components.
//
// The markers 0x02 to 0xBF are reserved: no writer puts them in a file, and
// they have no length the library would honour. Between segments the
// library refuses them; inside a scan that has restart markers it takes one
// for damage and searches forward byte by byte for the next marker, so that
// scans hidden in what would be such a segment's bytes are decoded, unseen
// by a walk that jumps over it. A file holding one is refused.
bool JpegCost(const unsigned char* d, size_t n, const QSize& fit, CPictureCost& cost) {
  CJpegFrame frame;
  bool framed = false;
  uint64_t scanBlocks = 0;
  int scans = 0;
  bool firstScanWhole = false;
  size_t p = 2;
  while (p < n) {
    if (d[p] != 0xFF) return false;
    while (p < n && d[p] == 0xFF) ++p;
    if (p >= n) break;
    const unsigned char marker = d[p++];
    if (marker == 0xD9) break;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker < 0xC0) return false;
    if (n - p < 2) return false;
    const size_t length = Be16(d + p);
    if (length < 2 || n - p < length) return false;
    const unsigned char* s = d + p;
    if ((marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (framed || !ReadJpegFrame(marker, s, length, frame)) return false;
      framed = true;
    }
    p += length;
    if (marker != 0xDA) continue;
    if (!framed || length < 3) return false;
    const size_t count = s[2];
    if (count < 1 || length < 3 + 2 * count) return false;
    std::vector<int> ids;
    for (size_t i = 0; i < count; ++i) ids.push_back(s[3 + 2 * i]);
    if (scans++ == 0) firstScanWhole = ids.size() == frame.components.size();
    if (scans > kMostJpegScans) return false;
    scanBlocks += kJpegScanSetUpBlocks + frame.ScanBlocks(ids);
    p = JpegScanDataEnd(d, n, p);
  }
  if (!framed || scans == 0) return false;
  cost.declared = QSize(static_cast<int>(frame.width), static_cast<int>(frame.height));
  // Every block is visited once more to make the output, at whatever scale.
  cost.work = scanBlocks + frame.Blocks();
  // A picture of one scan of all its components is decoded a row of blocks
  // at a time; any other keeps every coefficient until its last scan.
  const bool buffered = frame.progressive || scans > 1 || !firstScanWhole;
  cost.held = buffered ? frame.StoredBlocks() * 64 * 2 : 0;
  QSize shown;
  const QSize out = Shrinks(frame.width, frame.height, fit, &shown)
                        ? JpegScaledSize(QSize(static_cast<int>(frame.width), static_cast<int>(frame.height)),
                                         shown.expandedTo(shown.transposed()))
                        : QSize(static_cast<int>(frame.width), static_cast<int>(frame.height));
  cost.held += Px(static_cast<uint64_t>(out.width()), static_cast<uint64_t>(out.height())) * 4 + n;
  // A CMYK picture (four components) goes through a strip of rows made into
  // colours before they take their place; so does a picture stored on its
  // side, which only its Exif block tells, read by the decode itself
  // (JpegRead.h).
  if (frame.components.size() == 4) cost.held += static_cast<uint64_t>(out.width()) * kJpegStripRows * 4;
  // And the library's own rows of samples.
  std::vector<CJpegSampling> sampling;
  for (const CJpegComponent& c : frame.components) sampling.push_back({c.h, c.v});
  cost.held += JpegLibraryRowBytes(static_cast<uint64_t>(out.width()), sampling.data(), static_cast<int>(sampling.size()));
  return true;
}

// --- PNG --------------------------------------------------------------------

// What the PNG decoder inflates and holds (PngRead.h): rows stream through
// a thumbnail, so only a picture decoded whole or interlaced holds its
// pixels.
bool PngCost(const unsigned char* d, size_t n, const QSize& fit, CPictureCost& cost) {
  CPngHeader header;
  if (!ReadPngHeader(d, n, header)) return false;
  cost.declared = QSize(static_cast<int>(header.width), static_cast<int>(header.height));
  cost.work = PngRowWork(header);
  QSize shown;
  cost.held = PngHeld(header, Shrinks(header.width, header.height, fit, &shown) ? shown : QSize());
  return true;
}

// --- GIF and bitmap ---------------------------------------------------------

// Our own decoders count the same as they go (GifRead.h, BmpRead.h).
bool GifCost(const unsigned char* d, size_t n, const QSize& fit, CPictureCost& cost) {
  CGifHeader header;
  if (!ReadGifHeader(d, n, header)) return false;
  const uint64_t w = header.CanvasWidth(), h = header.CanvasHeight();
  cost.declared = QSize(static_cast<int>(w), static_cast<int>(h));
  cost.work = GifWork(header);
  QSize shown;
  cost.held = GifHeld(header, Shrinks(static_cast<uint32_t>(w), static_cast<uint32_t>(h), fit, &shown) ? shown : QSize());
  return true;
}

bool BmpCost(const unsigned char* d, size_t n, const QSize& fit, CPictureCost& cost) {
  CBmpHeader header;
  if (!ReadBmpHeader(d, n, header)) return false;
  const int64_t w = header.width, h = header.height;
  if (w > INT32_MAX || h > INT32_MAX) return false;
  cost.declared = QSize(static_cast<int>(w), static_cast<int>(h));
  cost.work = BmpWork(header);
  QSize shown;
  cost.held = BmpHeld(header, Shrinks(static_cast<uint32_t>(w), static_cast<uint32_t>(h), fit, &shown) ? shown : QSize());
  return true;
}

}  // namespace

bool PictureCostOf(EPictureKind kind, const unsigned char* data, size_t size, const QSize& fit, CPictureCost& cost) {
  cost = CPictureCost();
  if (!data) return false;
  switch (kind) {
    case EPictureKind::Jpeg: return JpegCost(data, size, fit, cost);
    case EPictureKind::Png: return PngCost(data, size, fit, cost);
    case EPictureKind::Gif: return GifCost(data, size, fit, cost);
    case EPictureKind::Bmp: return BmpCost(data, size, fit, cost);
    case EPictureKind::None: break;
  }
  return false;
}

bool PictureCostBearable(EPictureKind kind, const CPictureCost& cost) {
  return PictureCostBearable(kind, cost, EPictureBound::Picture);
}

bool PictureCostBearable(EPictureKind kind, const CPictureCost& cost, EPictureBound bound) {
  return kind != EPictureKind::None && cost.held <= MostPictureHeld(kind, bound) &&
         cost.work <= MostPictureWork(kind, bound);
}
