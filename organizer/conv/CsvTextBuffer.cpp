#include "CsvTextBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The first capacity: most texts (a drag, an organizer's few boxes) fit.
constexpr uint64_t kFirstCapacity = 102400;

}  // namespace

int CCsvTextBuffer::Append(const unsigned char* bytes, unsigned long length) {
  const uint64_t needed = uint64_t{m_length} + length;
  // Lengths are 32-bit; the NUL behind the text needs one byte more.
  if (needed >= uint64_t{UINT32_MAX}) return -1;
  if (!m_data || needed >= m_capacity) {
    uint64_t capacity = std::max<uint64_t>(kFirstCapacity, uint64_t{m_capacity} * 2);
    capacity = std::min<uint64_t>(std::max(capacity, needed + 1), UINT32_MAX);
    std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
    if (!grown) return -1;
    if (m_data) std::memcpy(grown.get(), m_data.get(), m_length);
    m_bytesCopied += m_length;
    m_data = std::move(grown);
    m_capacity = static_cast<uint32_t>(capacity);
  }
  if (length) std::memcpy(m_data.get() + m_length, bytes, length);
  m_bytesCopied += length;
  // Only the new bytes are looked at, and only while no NUL has been met.
  if (m_textLength == m_length && length) {
    const void* nul = std::memchr(bytes, '\0', length);
    m_bytesSearched += nul ? static_cast<uint64_t>(static_cast<const unsigned char*>(nul) - bytes) + 1 : length;
    m_textLength = nul ? m_length + static_cast<uint32_t>(static_cast<const unsigned char*>(nul) - bytes)
                       : static_cast<uint32_t>(needed);
  }
  m_length = static_cast<uint32_t>(needed);
  m_data[m_length] = '\0';
  return 0;
}

void CCsvTextBuffer::Free() {
  m_data.reset();
  m_length = 0;
  m_textLength = 0;
  m_capacity = 0;
}
