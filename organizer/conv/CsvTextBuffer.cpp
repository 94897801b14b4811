#include "CsvTextBuffer.h"

#include <cstring>
#include <new>

int CCsvTextBuffer::Append(const unsigned char* bytes, unsigned long length) {
  const uint64_t needed = uint64_t{m_length} + length;
  // Lengths are 32-bit; the NUL behind the text needs one byte more.
  if (needed >= uint64_t{UINT32_MAX}) return -1;
  if (!m_data || needed >= uint64_t{m_blocks} * kCsvTextBlock) {
    uint64_t blocks = m_data ? m_blocks : 1;
    while (needed >= blocks * kCsvTextBlock) ++blocks;
    std::unique_ptr<char[]> grown(new (std::nothrow) char[blocks * kCsvTextBlock]());
    if (!grown) return -1;
    if (m_data) std::memcpy(grown.get(), m_data.get(), m_length);
    m_data = std::move(grown);
    m_blocks = static_cast<uint32_t>(blocks);
  }
  if (length) std::memcpy(m_data.get() + m_length, bytes, length);
  m_length = static_cast<uint32_t>(needed);
  return 0;
}

void CCsvTextBuffer::Free() {
  m_data.reset();
  m_length = 0;
  m_blocks = 0;
}
