#include "BmpRead.h"

#include "ByteOrder.h"
#include "PictureBytes.h"
#include "PictureDevice.h"
#include "PicturePieces.h"
#include "PictureRows.h"
#include "PictureStop.h"
#include "PictureWork.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <vector>

namespace {

using opelix::Le32;

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kMasks = 3;
constexpr size_t kFileHeader = 14;

bool RunLength(const CBmpHeader& h) { return h.compression == kRle8 || h.compression == kRle4; }

QSize SizeOf(const CBmpHeader& h) { return QSize(static_cast<int>(h.width), static_cast<int>(h.height)); }

uint64_t Stride(const CBmpHeader& h) { return (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4; }

// The kinds read: a depth the format has, on one plane, coded as that depth
// may be; a size the pictures here can have.
bool Readable(const CBmpHeader& h) {
  const uint32_t b = h.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;
  if (h.planes != 1 || h.width > INT32_MAX || h.height > INT32_MAX) return false;
  return h.compression == kRgb || (h.compression == kRle8 && b == 8) || (h.compression == kRle4 && b == 4) ||
         (h.compression == kMasks && (b == 16 || b == 32));
}

// One channel of a mask: where it lies, and what its values are multiplied
// by (the toolkit's reader's scale: 256 over the number of values, so five
// bits go up to 248).
struct CChannel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t scale = 0;

  static bool Make(uint32_t mask, CChannel& channel) {
    channel.mask = mask;
    channel.shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++channel.shift;
    }
    if (mask == UINT32_MAX) return false;
    channel.scale = 256 / (mask + 1);
    return true;
  }
  int Of(uint32_t pixel) const { return static_cast<int>((((pixel & mask) >> shift) * scale) & 0xFF); }
};

// How a bitmap's pixels are turned into colours, and where they begin.
struct CBmpLayout {
  QRgb colours[256] = {};  // a palette bitmap's, as shown
  CChannel red, green, blue, alpha;
  bool seeThrough = false;
  uint64_t pixels = 0;  // where the pixel data begins
};

// Whether any pixel of an uncompressed bitmap with masks has a bit of the
// alpha mask set; its rows begin at pixels. Rows the bytes do not hold are
// not looked at (the decode refuses the picture anyway).
bool SomeAlpha(const unsigned char* d, size_t n, const CBmpHeader& h, uint64_t pixels, uint32_t mask) {
  const uint64_t bytes = h.bits / 8;
  const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
  const uint64_t width = static_cast<uint64_t>(h.width);
  for (uint64_t y = 0; y < static_cast<uint64_t>(h.height); ++y) {
    const uint64_t row = pixels + y * stride;
    if (row > n || n - row < width * bytes) return false;
    const unsigned char* in = d + row;
    for (uint64_t x = 0; x < width; ++x, in += bytes) {
      uint32_t c = in[0] | (in[1] << 8);
      if (bytes > 2) c |= static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
      if (c & mask) return true;
    }
  }
  return false;
}

// The colour table or the masks after the header, and where the pixels
// begin: at the header's offset, or right after these when it points
// inside them.
bool ReadLayout(const unsigned char* d, size_t n, const CBmpHeader& h, CBmpLayout& layout) {
  uint64_t at = kFileHeader + h.headerSize;
  if (h.bits <= 8) {
    uint32_t count = h.coloursUsed ? h.coloursUsed : 1u << h.bits;
    if (count > 256) return false;
    const uint32_t entry = h.headerSize == 12 ? 3 : 4;
    // The first header has no count of colours: a table shorter than the
    // depth's runs up to where the header puts the pixels.
    if (h.headerSize == 12 && h.offset >= at)
      count = static_cast<uint32_t>(std::min<uint64_t>(count, (h.offset - at) / entry));
    if (at + uint64_t{count} * entry > n) return false;
    // An index past the table shows black, as the toolkit's conversion of a
    // palette picture gave it; a one-bit picture of one colour shows white
    // for the other.
    std::fill(std::begin(layout.colours), std::end(layout.colours), qRgb(0, 0, 0));
    if (h.bits == 1 && count == 1) layout.colours[1] = qRgb(255, 255, 255);
    for (uint32_t i = 0; i < count; ++i, at += entry) {
      const unsigned char* c = d + at;
      layout.colours[i] = qRgb(c[2], c[1], c[0]);
    }
  } else if (h.compression == kMasks) {
    // After the first header's forty bytes, in the header itself for the
    // later kinds; the alpha mask only in those.
    const uint64_t masks = kFileHeader + 40;
    const bool alpha = h.headerSize >= 56;
    if (masks + (alpha ? 16 : 12) > n) return false;
    if (!CChannel::Make(Le32(d + masks), layout.red) || !CChannel::Make(Le32(d + masks + 4), layout.green) ||
        !CChannel::Make(Le32(d + masks + 8), layout.blue) ||
        !CChannel::Make(alpha ? Le32(d + masks + 12) : 0, layout.alpha))
      return false;
    at = std::max<uint64_t>(at, masks + 12);
    // An alpha that is zero in every pixel was never written: the picture
    // is opaque, as other programs show it, not wholly see-through.
    layout.seeThrough = layout.alpha.mask != 0 && SomeAlpha(d, n, h, std::max<uint64_t>(at, h.offset), layout.alpha.mask);
  } else if (h.bits == 16) {
    CChannel::Make(0x7C00, layout.red);
    CChannel::Make(0x03E0, layout.green);
    CChannel::Make(0x001F, layout.blue);
  } else {
    CChannel::Make(0xFF0000, layout.red);
    CChannel::Make(0x00FF00, layout.green);
    CChannel::Make(0x0000FF, layout.blue);
  }
  layout.pixels = std::max<uint64_t>(at, h.offset);
  return layout.pixels <= n;
}

// One stored row of an uncompressed bitmap in its true colours.
void RowColours(const unsigned char* in, const CBmpHeader& h, const CBmpLayout& layout, QRgb* out) {
  const auto width = static_cast<int>(h.width);
  switch (h.bits) {
    case 1:
      for (int x = 0; x < width; ++x) out[x] = layout.colours[(in[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      for (int x = 0; x < width; ++x) out[x] = layout.colours[(x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4];
      break;
    case 8:
      for (int x = 0; x < width; ++x) out[x] = layout.colours[in[x]];
      break;
    default: {
      const int bytes = static_cast<int>(h.bits / 8);
      for (int x = 0; x < width; ++x, in += bytes) {
        uint32_t c = in[0] | (in[1] << 8);
        if (bytes > 2) c |= static_cast<uint32_t>(in[2]) << 16;
        if (bytes > 3) c |= static_cast<uint32_t>(in[3]) << 24;
        const QRgb colour = qRgba(layout.red.Of(c), layout.green.Of(c), layout.blue.Of(c),
                                  layout.seeThrough ? layout.alpha.Of(c) : 255);
        out[x] = layout.seeThrough ? qPremultiply(colour) : colour;
      }
    }
  }
}

// One decode: the header, the count, and the rows made.
class CBmpDecode {
 public:
  CBmpDecode(const CBmpHeader& header, const CBmpLayout& layout, const CPictureBounds& bounds)
      : m_h(header), m_layout(layout), m_work{bounds.work, 0, 0, false} {}

  EPictureRead Rows(CPictureDevice& device, CPictureRows& rows);
  EPictureRead Runs(CPictureDevice& device, CPictureRows& rows);
  const CPictureWork& Work() const { return m_work; }
  CPictureWork& Work() { return m_work; }

 private:
  bool Step();
  // Counts pixels about to be made; false, counting none, when they would
  // take the decode past its budget.
  bool Count(uint64_t pixels) {
    if (pixels > m_work.budget - m_work.done) return false;
    m_work.done += pixels;
    return true;
  }
  EPictureRead Paint(CPicturePieces& in, unsigned char* indices);

  const CBmpHeader& m_h;
  const CBmpLayout& m_layout;
  CPictureWork m_work;
  int m_steps = 0;
};

// Before each row: the row hook, and whether the work is to stop.
bool CBmpDecode::Step() {
  if (const PictureRowHook hook = PictureRowHookSet()) hook(m_steps);
  ++m_steps;
  return !PictureStopAsked();
}

// An uncompressed bitmap: each row read where it lies, top row first.
EPictureRead CBmpDecode::Rows(CPictureDevice& device, CPictureRows& rows) {
  const uint64_t stride = Stride(m_h);
  std::vector<unsigned char> stored(static_cast<size_t>(stride));
  const auto height = static_cast<uint64_t>(m_h.height);
  for (uint64_t y = 0; y < height; ++y) {
    if (!Step()) return EPictureRead::Stopped;
    if (!Count(static_cast<uint64_t>(m_h.width) + 1)) return EPictureRead::Refused;
    const uint64_t at = m_layout.pixels + (m_h.topDown ? y : height - 1 - y) * stride;
    if (!device.seek(static_cast<qint64>(at))) return EPictureRead::Failed;
    const qint64 got = device.read(reinterpret_cast<char*>(stored.data()), static_cast<qint64>(stride));
    if (got < 0 && PictureStopAsked()) return EPictureRead::Stopped;
    if (got != static_cast<qint64>(stride)) return EPictureRead::Failed;
    RowColours(stored.data(), m_h, m_layout, rows.Row());
    rows.Put();
  }
  return EPictureRead::Made;
}

// A run-length bitmap's runs painted into one index a pixel, rows from
// the bottom (from the top for a top-down one). A run is cut at the row's
// end; a move past the picture's last row ends it; every pixel is painted
// once at most, and counted before it is.
EPictureRead CBmpDecode::Paint(CPicturePieces& in, unsigned char* indices) {
  const auto width = static_cast<uint64_t>(m_h.width);
  const auto height = static_cast<uint64_t>(m_h.height);
  const bool four = m_h.compression == kRle4;
  uint64_t x = 0, y = 0;
  // Pixels from x on in row y: count of them, the i-th given by pixel(i).
  const auto paint = [&](uint64_t count, auto pixel) {
    const uint64_t room = x < width ? std::min(count, width - x) : 0;
    if (!Count(room)) return false;
    unsigned char* row = indices + y * width;
    for (uint64_t i = 0; i < room; ++i) row[x + i] = pixel(i);
    x += count;
    return true;
  };
  unsigned char b = 0, c = 0;
  // Each row the runs go into is counted once, as it is entered.
  if (!Step()) return EPictureRead::Stopped;
  if (!Count(1)) return EPictureRead::Refused;
  while (y < height) {
    if (!in.Next(b) || !in.Next(c)) break;
    if (b > 0) {
      // A run of b pixels: one index, or two taking turns.
      if (!paint(b, [&](uint64_t i) { return four ? ((i & 1) ? c & 0x0F : c >> 4) : c; }))
        return EPictureRead::Refused;
      continue;
    }
    if (c == 1) break;  // the end of the bitmap
    if (c == 0 || c == 2) {
      uint64_t dx = 0, dy = 1;
      if (c == 2) {
        unsigned char mx = 0, my = 0;
        if (!in.Next(mx) || !in.Next(my)) break;
        dx = mx;
        dy = my;
      }
      x = c == 0 ? 0 : x + dx;
      for (; dy > 0 && y < height; --dy) {
        ++y;
        if (!Step()) return EPictureRead::Stopped;
        if (y < height && !Count(1)) return EPictureRead::Refused;
      }
      continue;
    }
    // c indices as they are, padded to an even number of bytes.
    const uint64_t bytes = four ? (c + 1u) / 2 : c;
    unsigned char stored[256];
    for (uint64_t i = 0; i < bytes; ++i) {
      if (!in.Next(stored[i])) return in.Stopped() ? EPictureRead::Stopped : EPictureRead::Made;
    }
    unsigned char pad = 0;
    if ((bytes & 1) && !in.Next(pad)) break;
    if (!paint(c, [&](uint64_t i) { return four ? ((i & 1) ? stored[i / 2] & 0x0F : stored[i / 2] >> 4) : stored[i]; }))
      return EPictureRead::Refused;
  }
  return in.Stopped() ? EPictureRead::Stopped : EPictureRead::Made;
}

EPictureRead CBmpDecode::Runs(CPictureDevice& device, CPictureRows& rows) {
  const auto width = static_cast<uint64_t>(m_h.width);
  const auto height = static_cast<uint64_t>(m_h.height);
  const std::unique_ptr<unsigned char[]> indices(new (std::nothrow) unsigned char[width * height]());
  if (!indices) return EPictureRead::Failed;
  CPicturePieces in(device, static_cast<qint64>(m_layout.pixels));
  const EPictureRead painted = Paint(in, indices.get());
  if (painted != EPictureRead::Made) return painted;
  for (uint64_t y = 0; y < height; ++y) {
    if (!Step()) return EPictureRead::Stopped;
    if (!Count(width + 1)) return EPictureRead::Refused;
    const unsigned char* row = indices.get() + (m_h.topDown ? y : height - 1 - y) * width;
    QRgb* out = rows.Row();
    for (uint64_t x = 0; x < width; ++x) out[x] = m_layout.colours[row[x]];
    rows.Put();
  }
  return EPictureRead::Made;
}

}  // namespace

bool ReadBmpSize(const QByteArray& bytes, QSize& size) {
  CBmpHeader header;
  if (!ReadBmpHeader(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                     header) ||
      header.width > INT32_MAX || header.height > INT32_MAX)
    return false;
  size = SizeOf(header);
  return true;
}

uint64_t BmpWork(const CBmpHeader& h) {
  // Each row is priced as one more pixel, whatever its width: a picture one
  // pixel wide and millions high costs its rows, not only its pixels.
  const uint64_t units = (static_cast<uint64_t>(h.width) + 1) * static_cast<uint64_t>(h.height);
  return RunLength(h) ? 2 * units : units;
}

uint64_t BmpHeld(const CBmpHeader& h, const QSize& into) {
  const uint64_t own = RunLength(h) ? static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) : Stride(h);
  return own + CPictureRows::Held(SizeOf(h), into);
}

EPictureRead ReadBmp(const QByteArray& bytes, const QSize& into, const CPictureBounds& bounds, QImage& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto size = static_cast<size_t>(bytes.size());
  CPictureWork work{bounds.work, 0, 0, false};
  EPictureRead read = EPictureRead::Failed;
  CBmpHeader header;
  CBmpLayout layout;
  CPictureDevice device(bytes);
  if (device.isOpen() && ReadBmpHeader(data, size, header) && Readable(header) &&
      ReadLayout(data, size, header, layout)) {
    // What the decode holds, from the header it read, before any of it is
    // asked for.
    const uint64_t held = BmpHeld(header, into);
    if (held > bounds.held) {
      work.stopped = true;
      read = EPictureRead::Refused;
    } else {
      CPictureRows rows(SizeOf(header), into, layout.seeThrough);
      if (rows.Made()) {
        CBmpDecode decode(header, layout, bounds);
        decode.Work().held = held;
        read = RunLength(header) ? decode.Runs(device, rows) : decode.Rows(device, rows);
        if (read == EPictureRead::Made) {
          out = rows.Take();
          if (out.isNull()) read = EPictureRead::Failed;
        }
        work = decode.Work();
        if (read == EPictureRead::Refused) work.stopped = true;
      }
    }
  }
  KeepLastPictureWork(work);
  return read;
}
