#pragma once
// CInkData: decodes an organizer ink stream (a memo's HTXT field) and draws it
// line by line onto a painter, wrapping at a line width. The stream format is
// described at the top of InkData.cpp.
//
// Sizes are in the painter's device units (pixels). The decoder is a plain
// value: it keeps its own copy of the stream, so copies are independent.
//
// At most kMaxLines lines are laid out: what a stream holds past them is
// neither drawn nor measured, so the height (and the work) stays bounded
// whatever the stream holds.
#include <QColor>
#include <QPen>

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

class CInkData {
 public:
  // Results of ImageSetToDC and CalcHeight.
  enum {
    kDone = 1,
    kNoMemory = 0,
    kNoWidth = -1,
    kNoHeight = -2,
    kNoStream = -4,
    kEmptyStream = -5,
  };

  // Far more lines than an organizer memo holds; 16 pixels a line on the
  // memo pane make a picture of 16,386 pixels.
  static constexpr int kMaxLines = 1024;

  CInkData() = default;

  // Replaces the stored stream by a copy of data; 1 done, 0 no memory.
  int InkDataSet(const void* data, uint16_t length);
  void SetLineSize(int width, int height);

  // Draws a stream (data, or the stored one when data is null) onto dc,
  // wrapping at width with lines of height (0: the stored size; nonzero
  // replaces it). On 1 *height receives the height the drawing used. A call
  // that fails changes nothing: the stream and sizes are stored only once
  // every check has passed.
  int ImageSetToDC(QPainter* dc, int* usedHeight, const void* data, uint16_t length, int width, int height);
  // Lays the stored stream out on dc exactly as ImageSetToDC draws it and
  // answers the height it needs (2 + line height with no stream; at most
  // 2 + kMaxLines line heights), or -1/-2.
  int CalcHeight(QPainter* dc, int width, int height);

  bool HasStream() const { return !m_stream.empty(); }
  uint16_t GetLength() const { return static_cast<uint16_t>(m_stream.size()); }
  int GetLineWidth() const { return m_lineWidth; }
  int GetLineHeight() const { return m_lineHeight; }
  // The work of the last layout (ImageSetToDC or CalcHeight): the records,
  // codes and characters it walked. Each takes bytes of its own, so it stays
  // within a few steps a byte of the stream.
  uint64_t Steps() const { return m_steps; }

 protected:
  // A bounded view of bytes: every read of a record stays inside it.
  struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;
  };
  struct Record {
    int code = 0;     // type with bit 7 cleared
    Span payload;     // within the enclosing span
    size_t next = 0;  // offset of the following record in the enclosing span
  };
  // Bit reader over a stroke record's bit stream (most significant bit first).
  struct BitReader {
    Span bits;
    size_t pos = 0;  // in bits
    size_t Remaining() const { return bits.size * 8 - pos; }
  };
  struct BlockState {
    QColor colour;
    int style = 0;
    int penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
  };

  // Reads the record header at offset within span; false when the header or
  // its payload does not fit the span. Two-byte lengths when bit 7 is set,
  // unless shortLength forces the one-byte form.
  static bool HtxtRead(Span span, size_t offset, bool shortLength, Record* record);

  void PinkConvert(Span block);
  void SpaceConvert(Span block);
  void TextConvert(Span block);
  // Reads a text or space block's colour and style records into its state
  // (colour the block's own colour); with drawText each data record is
  // drawn in the state of its place.
  BlockState ReadTextBlock(Span block, const QColor& colour, bool drawText);
  // Answers false when the block must end (a start record whose first
  // parameter is not 16).
  static bool pink_start_record_process(const Record& record);
  void pink_data_record_process(const Record& record, const BlockState& state);
  void text_data_record_process(const Record& record, const BlockState& state);
  static void color_record_process(const Record& record, QColor otherwise, BlockState* state);
  static void style_record_process(const Record& record, BlockState* state);
  static void pentip_record_process(Span span, size_t offset, BlockState* state);
  static int get_one_bit(BitReader* reader);
  static int get_n_bits(BitReader* reader, int n);
  static void bits_process(BitReader* reader, int n, int* dx, int* dy);

 private:
  int Render(QPainter* dc, int width, int height);
  void NewLine();
  void Underline(int from, int to, const QColor& colour);

  std::vector<uint8_t> m_stream;
  int m_lineWidth = 0;
  int m_lineHeight = 0;

  // Rendering state of one call.
  QPainter* m_dc = nullptr;
  int m_x = 0;
  int m_y = 0;
  int m_w = 0;
  int m_h = 0;
  int m_lines = 0;      // lines begun after the first
  uint64_t m_steps = 0;
  bool m_full = false;  // kMaxLines are laid out: nothing more is
};
