#include "GifRead.h"

#include "PictureBytes.h"
#include "PictureDevice.h"
#include "PicturePieces.h"
#include "PictureRows.h"
#include "PictureStop.h"
#include "PictureWork.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// LZW codes are at most 12 bits: a table of 4,096 strings.
constexpr int kCodes = 4096;
constexpr int kMostCodeBits = 12;
// A minimum code size past this leaves no room in the table.
constexpr int kMostCodeSize = 11;

// What the toolkit's reader showed for an index past the colour table
// (and for the see-through index's colour): white with no alpha.
constexpr QRgb kPastTable = 0x00FFFFFF;

QSize SizeOf(uint64_t width, uint64_t height) {
  return QSize(static_cast<int>(std::min<uint64_t>(width, INT32_MAX)),
               static_cast<int>(std::min<uint64_t>(height, INT32_MAX)));
}

QSize CanvasOf(const CGifHeader& h) { return SizeOf(h.CanvasWidth(), h.CanvasHeight()); }

// The colour an index stands for in a table of count declared entries, as
// the toolkit's reader gave it: without a table, nothing (not even black);
// past the table, white with no alpha; the see-through index without its
// alpha.
QRgb ColourOf(const unsigned char* table, int count, int index, int transparent) {
  QRgb colour = kPastTable;
  if (index < count || (index == count && !table))
    colour = table ? qRgb(table[3 * index], table[3 * index + 1], table[3 * index + 2]) : 0;
  return index == transparent ? colour & kPastTable : colour;
}

// A colour as the picture holds it: premultiplied when it is see-through,
// else opaque whatever its alpha.
QRgb Shown(QRgb colour, bool alpha) { return alpha ? qPremultiply(colour) : colour | 0xFF000000u; }

// The image's rows in the order they come: straight down, or interlaced
// in four passes (every eighth row from the first, every eighth from the
// fifth, every fourth from the third, every second from the second).
class CRowOrder {
 public:
  CRowOrder(uint32_t height, bool interlaced) : m_height(height), m_interlaced(interlaced) {
    for (int p = 0; p < 4; ++p)
      m_count[p] = kStart[p] < height ? (height - kStart[p] + kStep[p] - 1) / kStep[p] : 0;
  }

  // The row the k-th row to come goes to.
  uint32_t RowOf(uint32_t k) const {
    if (!m_interlaced) return k;
    for (int p = 0; p < 4; ++p) {
      if (k < m_count[p]) return kStart[p] + k * kStep[p];
      k -= m_count[p];
    }
    return m_height;
  }

  // When the row comes: the inverse of RowOf.
  uint32_t ComingOf(uint32_t row) const {
    if (!m_interlaced) return row;
    uint32_t before = 0;
    for (int p = 0; p < 4; ++p) {
      if (row % kStep[p] == kStart[p]) return before + row / kStep[p];
      before += m_count[p];
    }
    return m_height;
  }

 private:
  static constexpr uint32_t kStart[4] = {0, 4, 2, 1};
  static constexpr uint32_t kStep[4] = {8, 8, 4, 2};
  uint32_t m_height;
  bool m_interlaced;
  uint32_t m_count[4] = {};
};

// The image's data sub-blocks (a length byte, that many bytes, ..., a zero
// length) as one run of bytes.
class CSubBlocks {
 public:
  CSubBlocks(CPictureDevice& device, qint64 at) : m_in(device, at) {}

  // False at the data's end (or the bytes', or a stop).
  bool Next(unsigned char& byte) {
    while (m_left == 0) {
      if (m_ended || !m_in.Next(byte) || byte == 0) {
        m_ended = true;
        return false;
      }
      m_left = byte;
    }
    --m_left;
    return m_in.Next(byte);
  }
  bool Stopped() const { return m_in.Stopped(); }

 private:
  CPicturePieces m_in;
  size_t m_left = 0;
  bool m_ended = false;
};

// One decode: the header, the bounds, the count, and the image's indices
// as its codes make them.
class CGifDecode {
 public:
  CGifDecode(const CGifHeader& header, const unsigned char* bytes, const CPictureBounds& bounds)
      : m_h(header), m_bytes(bytes), m_held(bounds.held), m_order(header.height, header.interlaced),
        m_work{bounds.work, 0, 0, false} {}

  EPictureRead Run(CPictureDevice& device, const QSize& into, QImage& out);
  const CPictureWork& Work() const { return m_work; }

 private:
  EPictureRead Expand(CSubBlocks& in);
  EPictureRead Write(int code);
  bool NextRow();
  // Counts pixels about to be made; false, counting none, when they would
  // take the decode past its budget.
  bool Count(uint64_t pixels) {
    if (pixels > m_work.budget - m_work.done) return false;
    m_work.done += pixels;
    return true;
  }
  bool Step();
  EPictureRead Paint(const QSize& into, QImage& out);

  const CGifHeader& m_h;
  const unsigned char* m_bytes;
  uint64_t m_held;  // the bound
  CRowOrder m_order;
  CPictureWork m_work;
  std::unique_ptr<unsigned char[]> m_indices;  // the image's, row by row
  uint64_t m_pixels = 0;                       // the image's
  // How far the image is made: pixels, whole rows (in the order they
  // come), and the row being made and how far along it.
  uint64_t m_made = 0;
  uint32_t m_coming = 0;
  unsigned char* m_row = nullptr;
  uint32_t m_x = 0;
  int m_steps = 0;
  // The string table: each code's last pixel, the code before it, its
  // length and its first pixel; a string of up to 8 pixels whole, first
  // pixel lowest (a picture of many colours is mostly such strings, each
  // then written at one stroke); and one string written out.
  uint16_t m_prefix[kCodes] = {};
  unsigned char m_suffix[kCodes] = {};
  uint16_t m_length[kCodes] = {};
  unsigned char m_first[kCodes] = {};
  uint64_t m_short[kCodes] = {};
  unsigned char m_string[kCodes] = {};
};

// Before each row: the row hook, and whether the work is to stop.
bool CGifDecode::Step() {
  if (const PictureRowHook hook = PictureRowHookSet()) hook(m_steps);
  ++m_steps;
  return !PictureStopAsked();
}

// The row after a whole one, from its start.
bool CGifDecode::NextRow() {
  m_x = 0;
  if (++m_coming < m_h.height) m_row = m_indices.get() + uint64_t{m_order.RowOf(m_coming)} * m_h.width;
  return Step();
}

// Writes the code's string where the image goes on, cut where the image is
// full. Refused when it would take the count past the budget.
EPictureRead CGifDecode::Write(int code) {
  const int length = m_length[code];
  const uint32_t width = m_h.width;
  const int kept = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(length), m_pixels - m_made));
  if (!Count(static_cast<uint64_t>(kept))) return EPictureRead::Refused;
  if (kept == length && m_x + static_cast<uint32_t>(length) <= width) {
    // Within the row it is written straight where it goes: a short one at
    // one stroke where the row has room for all 8 bytes (those past it are
    // written over by what follows), a longer one last pixel first.
    unsigned char* at = m_row + m_x;
    if (length <= 8 && m_x + 8 <= width) {
      const uint64_t string = qToLittleEndian(m_short[code]);
      std::memcpy(at, &string, sizeof string);
    } else {
      int c = code;
      for (int i = length - 1; i >= 0; --i) {
        at[i] = m_suffix[c];
        c = m_prefix[c];
      }
    }
    m_x += static_cast<uint32_t>(length);
    m_made += static_cast<uint64_t>(length);
    if (m_x == width && !NextRow()) return EPictureRead::Stopped;
  } else {
    // Across rows, or past the image's end: the part past the end is
    // passed over on the way.
    int c = code;
    for (int i = length - 1; i >= 0; --i) {
      if (i < kept) m_string[i] = m_suffix[c];
      c = m_prefix[c];
    }
    for (int i = 0; i < kept;) {
      const int run = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(kept - i), width - m_x));
      std::copy_n(m_string + i, run, m_row + m_x);
      i += run;
      m_x += static_cast<uint32_t>(run);
      m_made += static_cast<uint64_t>(run);
      if (m_x == width && !NextRow()) return EPictureRead::Stopped;
    }
  }
  return EPictureRead::Made;
}

EPictureRead CGifDecode::Expand(CSubBlocks& in) {
  const int clear = 1 << m_h.codeSize;
  for (int i = 0; i < clear; ++i) {
    m_suffix[i] = m_first[i] = static_cast<unsigned char>(i);
    m_short[i] = static_cast<unsigned char>(i);
    m_length[i] = 1;
  }
  int bits = m_h.codeSize + 1;
  int next = clear + 2;
  int previous = -1;
  uint32_t ahead = 0;  // bits read ahead of the codes taken
  int aheadBits = 0;
  m_row = m_indices.get() + uint64_t{m_order.RowOf(0)} * m_h.width;
  while (m_made < m_pixels) {
    while (aheadBits < bits) {
      unsigned char byte = 0;
      // Data that ends before the image is full leaves the rest to the
      // background, as the toolkit's reader did.
      if (!in.Next(byte)) return in.Stopped() ? EPictureRead::Stopped : EPictureRead::Made;
      ahead |= static_cast<uint32_t>(byte) << aheadBits;
      aheadBits += 8;
    }
    const int code = static_cast<int>(ahead & ((1u << bits) - 1));
    ahead >>= bits;
    aheadBits -= bits;
    if (code == clear) {
      bits = m_h.codeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == clear + 1) break;  // the end of the data
    if (previous < 0) {
      if (code > clear) return EPictureRead::Failed;
    } else if (code <= next && next < kCodes) {
      // A new string: the previous one and the first pixel of this one,
      // which is the previous one's own first when this is the new code.
      m_prefix[next] = static_cast<uint16_t>(previous);
      m_suffix[next] = code < next ? m_first[code] : m_first[previous];
      m_first[next] = m_first[previous];
      m_length[next] = static_cast<uint16_t>(m_length[previous] + 1);
      if (m_length[next] <= 8)
        m_short[next] = m_short[previous] | uint64_t{m_suffix[next]} << (8 * m_length[previous]);
      ++next;
      if (next >= (1 << bits) && bits < kMostCodeBits) ++bits;
    } else if (code >= next) {
      return EPictureRead::Failed;
    }
    previous = code;
    const EPictureRead written = Write(code);
    if (written != EPictureRead::Made) return written;
  }
  return EPictureRead::Made;
}

// The canvas, row by row, from the image's indices: each row counted
// before it is made.
EPictureRead CGifDecode::Paint(const QSize& into, QImage& out) {
  const bool alpha = m_h.transparent >= 0;
  const QSize canvas = CanvasOf(m_h);
  const unsigned char* table =
      m_h.local ? m_bytes + m_h.localTable : (m_h.global ? m_bytes + m_h.globalTable : nullptr);
  const int count = m_h.local ? m_h.localColours : m_h.globalColours;
  QRgb colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = Shown(ColourOf(table, count, i, m_h.transparent), alpha);
  // Where the image does not reach: what the toolkit's reader started from
  // (nothing, or black) when the image covers the canvas; else the screen's
  // background colour, or nothing in a see-through picture.
  const auto canvasWidth = static_cast<uint32_t>(canvas.width());
  const bool covers = m_h.left == 0 && m_h.top == 0 && m_h.width >= canvasWidth &&
                      m_h.height >= static_cast<uint32_t>(canvas.height());
  QRgb ground = Shown(0, alpha);
  if (!covers && !alpha && m_h.global)
    ground = Shown(ColourOf(m_bytes + m_h.globalTable, m_h.globalColours, m_h.background, -1), false);

  CPictureRows rows(canvas, into, alpha);
  if (!rows.Made()) return EPictureRead::Failed;
  const uint32_t width = m_h.width;
  const uint32_t whole = m_coming, part = m_x;  // rows made whole (in the order they came), and of the next
  for (int y = 0; y < canvas.height(); ++y) {
    if (!Step()) return EPictureRead::Stopped;
    if (!Count(canvasWidth)) return EPictureRead::Refused;
    QRgb* line = rows.Row();
    std::fill(line, line + canvasWidth, ground);
    const auto row = static_cast<uint32_t>(y) - m_h.top;
    if (static_cast<uint32_t>(y) >= m_h.top && row < m_h.height) {
      const uint32_t coming = m_order.ComingOf(row);
      const uint32_t reached = coming < whole ? width : (coming == whole ? part : 0);
      const unsigned char* in = m_indices.get() + uint64_t{row} * width;
      QRgb* at = line + m_h.left;
      for (uint32_t x = 0; x < reached; ++x) at[x] = colours[in[x]];
    }
    rows.Put();
  }
  out = rows.Take();
  return out.isNull() ? EPictureRead::Failed : EPictureRead::Made;
}

EPictureRead CGifDecode::Run(CPictureDevice& device, const QSize& into, QImage& out) {
  // What the decode holds, from the header it reads, before any of it is
  // asked for.
  const uint64_t held = GifHeld(m_h, into);
  if (held > m_held) {
    m_work.stopped = true;
    return EPictureRead::Refused;
  }
  if (m_h.codeSize > kMostCodeSize) return EPictureRead::Failed;
  m_pixels = uint64_t{m_h.width} * m_h.height;
  m_indices.reset(new (std::nothrow) unsigned char[std::max<uint64_t>(m_pixels, 1)]);
  if (!m_indices) return EPictureRead::Failed;
  m_work.held = held;
  EPictureRead read = EPictureRead::Made;
  if (m_pixels > 0) {
    CSubBlocks in(device, static_cast<qint64>(m_h.data));
    read = Expand(in);
  }
  if (read == EPictureRead::Made) read = Paint(into, out);
  if (read == EPictureRead::Refused) m_work.stopped = true;
  return read;
}

}  // namespace

bool ReadGifSize(const QByteArray& bytes, QSize& size) {
  CGifHeader header;
  if (!ReadGifHeader(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                     header))
    return false;
  size = CanvasOf(header);
  return true;
}

uint64_t GifWork(const CGifHeader& h) {
  return h.CanvasWidth() * h.CanvasHeight() + uint64_t{h.width} * h.height;
}

uint64_t GifHeld(const CGifHeader& h, const QSize& into) {
  return uint64_t{h.width} * h.height + CPictureRows::Held(CanvasOf(h), into);
}

EPictureRead ReadGif(const QByteArray& bytes, const QSize& into, const CPictureBounds& bounds, QImage& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  CGifHeader header;
  CPictureWork work{bounds.work, 0, 0, false};
  EPictureRead read = EPictureRead::Failed;
  CPictureDevice device(bytes);
  if (device.isOpen() && ReadGifHeader(data, static_cast<size_t>(bytes.size()), header)) {
    // The string table (28 KB) on the heap: the picture thread's stack is
    // not the place for it.
    const auto decode = std::make_unique<CGifDecode>(header, data, bounds);
    read = decode->Run(device, into, out);
    work = decode->Work();
  }
  KeepLastPictureWork(work);
  return read;
}
