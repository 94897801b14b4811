#pragma once
// CCsvTextBuffer: the growing text of a conversion. Capacity grows in blocks
// of 102,400 bytes; while data is present its size is blocks x 102,400, the
// length is strictly below it and every byte after the text is zero, so the
// text is always followed by a NUL. A fresh or freed buffer holds nothing.
#include <cstdint>
#include <memory>

inline constexpr uint32_t kCsvTextBlock = 102400;

class CCsvTextBuffer {
 public:
  // 0, or -1 when memory cannot be had (the old text is kept).
  int Append(const unsigned char* bytes, unsigned long length);
  void Free();

  uint32_t GetLength() const { return m_length; }
  uint32_t GetBlocks() const { return m_blocks; }
  char* GetData() { return m_data.get(); }
  const char* GetData() const { return m_data.get(); }

 private:
  uint32_t m_length = 0;
  uint32_t m_blocks = 0;
  std::unique_ptr<char[]> m_data;
};
