#pragma once
// CCsvTextBuffer: the growing text of a conversion (a receive's chunks, a
// send's or an export's lines, a file read whole). Its capacity at least
// doubles whenever an append passes it, so that a text of n bytes, appended
// in pieces of any size, costs O(n) bytes copied in all; the byte behind the
// text is always a NUL. The text may hold a NUL of its own (a receive takes
// what it is sent): the length up to the first one is kept as the text
// grows, so that a reader knows where its text ends without looking for it.
// A fresh or freed buffer holds nothing and no memory.
#include <cstdint>
#include <memory>

class CCsvTextBuffer {
 public:
  // 0, or -1 when memory cannot be had (the old text is kept).
  int Append(const unsigned char* bytes, unsigned long length);
  void Free();

  // Every byte appended.
  uint32_t GetLength() const { return m_length; }
  // The bytes before the first NUL appended (GetLength() when there is none).
  uint32_t GetTextLength() const { return m_textLength; }
  uint32_t GetCapacity() const { return m_capacity; }
  char* GetData() { return m_data.get(); }
  const char* GetData() const { return m_data.get(); }

  // Bytes copied (appended, and moved when the buffer grew) and bytes looked
  // at for a NUL since the buffer was made: the work of the appends, for
  // tests that hold it linear in the text.
  uint64_t GetBytesCopied() const { return m_bytesCopied; }
  uint64_t GetBytesSearched() const { return m_bytesSearched; }

 private:
  uint32_t m_length = 0;
  uint32_t m_textLength = 0;
  uint32_t m_capacity = 0;
  std::unique_ptr<char[]> m_data;
  uint64_t m_bytesCopied = 0;
  uint64_t m_bytesSearched = 0;
};
