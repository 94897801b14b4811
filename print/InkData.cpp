// The organizer's ink stream.
//
// A stream is a sequence of records. Every record starts with a header:
//   byte 0      type: bits 0-6 the record code, bit 7 set for a two-byte length
//   byte 1      length, low byte
//   byte 2      length, high byte (only with bit 7)
//   then        the payload, length bytes
// Top-level codes: 0x00 end of stream; 0x10 pen-ink block (handwritten
// glyphs); 0x11 line break; 0x12 space block (one space); 0x13 text block
// (typed Shift-JIS text); anything else is skipped by its length.
//
// Inside a block the payload is again a sequence of records:
//   0x00 end of block.
//   0x01 start record, one-byte length: 0 -> parameter a = 16; 2 or 4 bytes
//        -> a is the first; a != 16 ends a pen-ink block. Two bytes, passed
//        over, in space and text blocks.
//   0x02 pen-ink: stroke record (glyph width u16le, glyph height u16le, bit
//        stream); text block: a text run (Shift-JIS, up to its length or a 0).
//   0x05 colour, one-byte length: 4 bytes r, g, b, unused; any other length
//        gives the block's fallback colour (black; white in a space block).
//   0x30 pen tip, always 5 bytes: type, unused, tip size (4/8/16 -> width
//        1/2/4), unused, line kind (2,3 dotted; 4 dashed; 5 dash-dot; these
//        force width 1; otherwise solid).
//   0x33 style, one-byte length 1: 2 and 3 underline.
// The stroke bit stream is read from the most significant bit down; each
// code is one point relative to the one before, p = 1 lifts the pen after it:
//   0 p dx:3 dy:3          (8 bits)
//   1 0 p dx:5 dy:5        (13 bits)
//   1 1 p s dx:9 dy:9      (22 bits, s unused)
// dx and dy are two's complement. The first point of a stroke is reached
// with the pen up.
//
// Every read is bounded by the record that encloses it: a header or payload
// that would run past its enclosing record ends the enclosing sequence, and a
// code is decoded only when all of its bits lie inside the payload.
#include "InkData.h"

#include "CodePage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int kCodeEnd = 0x00;
constexpr int kCodePenInk = 0x10;
constexpr int kCodeLineBreak = 0x11;
constexpr int kCodeSpace = 0x12;
constexpr int kCodeText = 0x13;

constexpr int kInnerEnd = 0x00;
constexpr int kInnerStart = 0x01;
constexpr int kInnerData = 0x02;
constexpr int kInnerColour = 0x05;
constexpr int kInnerPenTip = 0x30;
constexpr int kInnerStyle = 0x33;

bool IsUnderlined(int style) { return style == 2 || style == 3; }

}  // namespace

int CInkData::InkDataSet(const void* data, uint16_t length) {
  try {
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    m_stream.swap(copy);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return kDone;
}

void CInkData::SetLineSize(int width, int height) {
  m_lineWidth = width;
  m_lineHeight = height;
}

int CInkData::ImageSetToDC(QPainter* dc, int* usedHeight, const void* data, uint16_t length, int width, int height) {
  if (data && length == 0) return kEmptyStream;
  if (!data && m_stream.empty()) return kNoStream;
  const int w = width ? width : m_lineWidth;
  const int h = height ? height : m_lineHeight;
  if (w == 0) return kNoWidth;
  if (h == 0) return kNoHeight;
  if (data && InkDataSet(data, length) != kDone) return kNoMemory;
  m_lineWidth = w;
  m_lineHeight = h;
  const int used = Render(dc, w, h);
  if (usedHeight) *usedHeight = used;
  return kDone;
}

int CInkData::CalcHeight(QPainter* dc, int width, int height) {
  const int w = width ? width : m_lineWidth;
  const int h = height ? height : m_lineHeight;
  if (w == 0) return kNoWidth;
  if (h == 0) return kNoHeight;
  m_lineWidth = w;
  m_lineHeight = h;
  if (m_stream.empty()) return 2 + h;
  return Render(dc, w, h);
}

int CInkData::Render(QPainter* dc, int width, int height) {
  m_dc = dc;
  m_w = width;
  m_h = height;
  m_x = 2;
  m_y = 2;
  m_lines = 0;
  m_full = false;
  m_steps = 0;
  if (dc) {
    dc->save();
    dc->setPen(QPen(Qt::black, 1, Qt::SolidLine));
  }
  const Span stream{m_stream.data(), m_stream.size()};
  size_t offset = 0;
  Record record;
  while (!m_full && offset < stream.size && (stream.data[offset] & 0x7F) != kCodeEnd) {
    if (!HtxtRead(stream, offset, false, &record)) break;
    ++m_steps;
    switch (record.code) {
      case kCodePenInk: PinkConvert(record.payload); break;
      case kCodeLineBreak: NewLine(); break;
      case kCodeSpace: SpaceConvert(record.payload); break;
      case kCodeText: TextConvert(record.payload); break;
      default: break;
    }
    offset = record.next;
  }
  if (dc) dc->restore();
  m_dc = nullptr;
  return m_y + m_h;
}

void CInkData::NewLine() {
  // Past the last line a memo shows and prints nothing more is laid out:
  // a field of line breaks alone would otherwise ask for a picture of
  // hundreds of megabytes.
  if (m_lines + 1 >= kMaxLines) {
    m_full = true;
    return;
  }
  ++m_lines;
  m_x = 2;
  m_y += m_h;
}

void CInkData::Underline(int from, int to, const QColor& colour) {
  if (!m_dc) return;
  m_dc->save();
  m_dc->setPen(QPen(colour, 1, Qt::SolidLine));
  m_dc->drawLine(from, m_y + m_h - 1, to, m_y + m_h - 1);
  m_dc->restore();
}

bool CInkData::HtxtRead(Span span, size_t offset, bool shortLength, Record* record) {
  if (offset + 2 > span.size) return false;
  const uint8_t type = span.data[offset];
  size_t length = span.data[offset + 1];
  size_t header = 2;
  if ((type & 0x80) && !shortLength) {
    if (offset + 3 > span.size) return false;
    length |= static_cast<size_t>(span.data[offset + 2]) << 8;
    header = 3;
  }
  if (length > span.size - offset - header) return false;
  record->code = type & 0x7F;
  record->payload = Span{span.data + offset + header, length};
  record->next = offset + header + length;
  return true;
}

void CInkData::PinkConvert(Span block) {
  BlockState state;
  state.colour = Qt::black;
  auto applyPen = [&] {
    if (m_dc) m_dc->setPen(QPen(state.colour, state.penWidth, state.penStyle));
  };
  if (m_dc) {
    m_dc->save();
    applyPen();
  }
  size_t offset = 0;
  while (!m_full && offset < block.size) {
    const int code = block.data[offset] & 0x7F;
    if (code == kInnerEnd) break;
    ++m_steps;
    Record record;
    if (code == kInnerPenTip) {
      if (offset + 5 > block.size) break;
      pentip_record_process(block, offset, &state);
      applyPen();
      offset += 5;
      continue;
    }
    const bool shortLength = code == kInnerStart || code == kInnerColour || code == kInnerStyle;
    if (!HtxtRead(block, offset, shortLength, &record)) break;
    if (code == kInnerStart) {
      if (!pink_start_record_process(record)) break;
    } else if (code == kInnerData) {
      pink_data_record_process(record, state);
    } else if (code == kInnerColour) {
      color_record_process(record, Qt::black, &state);
      applyPen();
    } else if (code == kInnerStyle) {
      style_record_process(record, &state);
    }
    offset = record.next;
  }
  if (m_dc) m_dc->restore();
}

bool CInkData::pink_start_record_process(const Record& record) {
  int a = 16;
  if (record.payload.size == 2 || record.payload.size == 4) a = record.payload.data[0];
  return a == 16;
}

void CInkData::pink_data_record_process(const Record& record, const BlockState& state) {
  const Span p = record.payload;
  if (p.size < 5) return;
  const int glyphWidth = p.data[0] | (p.data[1] << 8);
  const int glyphHeight = p.data[2] | (p.data[3] << 8);
  // A glyph without extent has nothing to scale; it is passed over.
  if (glyphWidth == 0 || glyphHeight == 0) return;
  if (m_h < 3) m_h = 3;
  double scale = static_cast<double>(m_h - 2) / glyphHeight;
  int advance = static_cast<int>(scale * glyphWidth);
  if (m_x + advance > m_w - 2 && m_x > 2) NewLine();
  if (m_full) return;
  if (m_x + advance > m_w - 2) {
    // Too wide for a whole line: shrink it to the line rather than leave an
    // empty line and run past the margin.
    scale = std::max(0, m_w - 4) / static_cast<double>(glyphWidth);
    advance = static_cast<int>(scale * glyphWidth);
  }

  BitReader reader{Span{p.data + 4, p.size - 4}, 0};
  int sx = 0;
  int sy = 0;
  QPoint last(m_x, m_y);
  bool down = false;
  while (reader.Remaining() >= 8) {
    const size_t start = reader.pos;
    int need = 8;
    if (get_one_bit(&reader)) need = get_one_bit(&reader) ? 22 : 13;
    reader.pos = start;
    if (reader.Remaining() < static_cast<size_t>(need)) break;
    ++m_steps;
    int prefix = need == 8 ? 1 : 2;
    reader.pos += prefix;
    const int pen = get_one_bit(&reader);
    int bits = 3;
    if (need == 13) bits = 5;
    if (need == 22) {
      get_one_bit(&reader);  // s: read and not used
      bits = 9;
    }
    int dx = 0;
    int dy = 0;
    bits_process(&reader, bits, &dx, &dy);
    sx += dx;
    sy += dy;
    const QPoint point(m_x + static_cast<int>(sx * scale), m_y + static_cast<int>(sy * scale));
    if (down && m_dc) m_dc->drawLine(last, point);
    last = point;
    down = pen == 0;
  }
  if (IsUnderlined(state.style)) Underline(m_x, m_x + advance + 2, state.colour);
  m_x += advance + 2;
}

CInkData::BlockState CInkData::ReadTextBlock(Span block, const QColor& colour, bool drawText) {
  BlockState state;
  state.colour = colour;
  size_t offset = 0;
  while (!m_full && offset < block.size) {
    const int code = block.data[offset] & 0x7F;
    if (code == kInnerEnd) break;
    ++m_steps;
    if (code == kInnerStart) {
      offset += 2;
      continue;
    }
    Record record;
    const bool shortLength = code == kInnerColour || code == kInnerStyle;
    if (!HtxtRead(block, offset, shortLength, &record)) break;
    if (code == kInnerColour) color_record_process(record, colour, &state);
    if (code == kInnerStyle) style_record_process(record, &state);
    if (drawText && code == kInnerData) text_data_record_process(record, state);
    offset = record.next;
  }
  return state;
}

void CInkData::SpaceConvert(Span block) {
  const BlockState state = ReadTextBlock(block, Qt::white, false);
  const int s = m_h / 2;
  if (m_x + s > m_w - 2) NewLine();
  if (m_full) return;
  if (IsUnderlined(state.style)) Underline(m_x, m_x + s, state.colour);
  m_x += s;
}

void CInkData::TextConvert(Span block) { ReadTextBlock(block, Qt::black, true); }

void CInkData::text_data_record_process(const Record& record, const BlockState& state) {
  const Span p = record.payload;
  size_t length = 0;
  while (length < p.size && p.data[length] != 0) ++length;
  const std::string_view text(reinterpret_cast<const char*>(p.data), length);
  if (!m_dc) return;
  m_dc->save();
  QFont font = m_dc->font();
  font.setPixelSize(std::max(1, m_h - 2));
  m_dc->setFont(font);
  m_dc->setPen(QPen(state.colour));
  const QFontMetrics metrics(font, m_dc->device());
  for (size_t pos = 0; pos < text.size();) {
    // A lead byte at the run's end has no second byte here: one character.
    const size_t n = Cp932CharLength(text, pos);
    ++m_steps;
    const QString ch = FromCp932(text.substr(pos, n));
    pos += n;
    const int c = metrics.horizontalAdvance(ch);
    if (m_x + c + 1 > m_w - 2) NewLine();
    if (m_full) break;
    m_dc->drawText(QRect(m_x, m_y, std::max(c, 1), m_h), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, ch);
    if (IsUnderlined(state.style)) Underline(m_x, m_x + c, state.colour);
    m_x += c + 1;
  }
  m_dc->restore();
}

void CInkData::color_record_process(const Record& record, QColor otherwise, BlockState* state) {
  if (record.payload.size == 4) {
    state->colour = QColor(record.payload.data[0], record.payload.data[1], record.payload.data[2]);
  } else {
    state->colour = otherwise;
  }
}

void CInkData::style_record_process(const Record& record, BlockState* state) {
  if (record.payload.size == 1) state->style = record.payload.data[0];
}

void CInkData::pentip_record_process(Span span, size_t offset, BlockState* state) {
  const int tip = span.data[offset + 2];
  const int kind = span.data[offset + 4];
  state->penWidth = tip == 8 ? 2 : tip == 16 ? 4 : 1;
  switch (kind) {
    case 2:
    case 3: state->penStyle = Qt::DotLine; state->penWidth = 1; break;
    case 4: state->penStyle = Qt::DashLine; state->penWidth = 1; break;
    case 5: state->penStyle = Qt::DashDotLine; state->penWidth = 1; break;
    default: state->penStyle = Qt::SolidLine; break;
  }
}

int CInkData::get_one_bit(BitReader* reader) {
  if (reader->pos >= reader->bits.size * 8) return 0;
  const uint8_t byte = reader->bits.data[reader->pos / 8];
  const int bit = (byte >> (7 - reader->pos % 8)) & 1;
  ++reader->pos;
  return bit;
}

int CInkData::get_n_bits(BitReader* reader, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) value = (value << 1) | get_one_bit(reader);
  return value;
}

void CInkData::bits_process(BitReader* reader, int n, int* dx, int* dy) {
  auto extend = [n](int v) { return (v & (1 << (n - 1))) ? v - (1 << n) : v; };
  *dx = extend(get_n_bits(reader, n));
  *dy = extend(get_n_bits(reader, n));
}
