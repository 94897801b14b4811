#pragma once
// COImageData: the organizer's one-bit picture (a memo's IMG1 field). It
// checks the record's header, unpacks the rows into a monochrome bitmap in
// the layout of device-dependent bitmaps (rows padded to 16-bit words, a
// cleared bit black) and draws it at its natural size. The record format is
// described at the top of OImageData.cpp.
//
// The decoder is a plain value: it keeps its own copy of the record.
#include <QImage>

#include <cstdint>
#include <vector>

class QPainter;

// A monochrome bitmap as the decoder produces it: widthBytes = 2 x words a
// row, a set bit white.
struct CMonoBitmap {
  int width = 0;
  int height = 0;
  int widthBytes = 0;
  std::vector<uint8_t> bits;
};

class COImageData {
 public:
  COImageData() = default;

  // Copies and checks the record. 0 when the record has 8 bytes or fewer,
  // when its size cannot be that of the record (a width or height out of
  // range, more pixels than its data could hold) or memory is lacking;
  // after a 0 nothing is held.
  int ImgDataSet(const void* data, uint16_t length);
  // Width and height of the held record; 0 when none is held.
  int GetImageRect(uint16_t* width, uint16_t* height) const;
  // Unpacks the held record; 0 when none is held, for an unknown
  // compression or when the pixel data is malformed or ends too soon.
  int ImageConvertToBMP(CMonoBitmap* bitmap) const;
  // The unpacked picture as an image (null on failure).
  QImage ToImage() const;
  // Draws the picture at (0, 0) of dc at its natural size; 1 done, 0 not.
  int ImageSetToDC(QPainter* dc) const;

  bool IsHeld() const { return !m_record.empty(); }
  uint16_t GetImageId() const { return m_id; }
  int GetCompression() const { return m_compression; }

 protected:
  // Each takes the pixel data after the header and fills out (rows of
  // bitmap.widthBytes bytes, preset to white); false on malformed data.
  static bool ConvertNoCompressData(const uint8_t* data, size_t size, int width, int height, CMonoBitmap* out);
  static bool ConvertLineLengthCompressData(const uint8_t* data, size_t size, int width, int height, CMonoBitmap* out);
  static bool ConvertNoLineLengthCompressData(const uint8_t* data, size_t size, int width, int height, CMonoBitmap* out);

 private:
  void Clear();

  std::vector<uint8_t> m_record;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
  uint16_t m_id = 0;
  uint8_t m_compression = 0;
};
