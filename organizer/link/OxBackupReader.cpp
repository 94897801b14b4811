#include "OxBackupReader.h"

#include "HexDigit.h"
#include "Kcf3To4.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t kOxFirstLine = 65536;
// A header is decided only at the end of a block at least this long.
constexpr size_t kOxHeaderBlock = 10;
// The tail after the 3-to-4 text.
constexpr size_t kOxTail = 5;

// The item number of an "LXBAK" block (three hexadecimal characters at 8
// to 10, blanks before its digits as zeros), or -1 when it has none: a
// blank after a digit is no zero digit, "1 " is no item 0x10.
long OxItemNumber(const unsigned char* block, size_t size) {
  if (size < 11) return -1;
  long number = 0;
  bool digits = false;
  for (size_t i = 8; i < 11; ++i) {
    const unsigned char c = block[i];
    if (c == ' ' && !digits) continue;
    const int digit = HexDigitValue(static_cast<char>(c));
    if (digit < 0) return -1;
    digits = true;
    number = number * 16 + digit;
  }
  return number;
}

// An "LXBAK" block whose number is not the one expected: the organizer has
// started over.
bool OxOutOfTurn(const unsigned char* block, size_t size, long expected) {
  return size >= 5 && std::memcmp(block, "LXBAK", 5) == 0 && OxItemNumber(block, size) != expected;
}

}  // namespace

void COxBackupReader::Restart() {
  m_state = kFirstLine;
  m_lineBytes = 0;
  m_afterCr = false;
  m_sizeChars = 0;
  m_counted = 0;
  m_announced = 0;
  m_items = 0;
  m_counter = 0;
}

bool COxBackupReader::TakeHeader(const unsigned char* block, size_t size) {
  Count(size);
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = block[i];
    if (m_state == kFirstLine) {
      if (m_afterCr && c == '\n') {
        m_state = kSizeText;
        m_afterCr = false;
        continue;
      }
      // The line holds this byte, unless it is a CR that ends the line.
      if ((c == '\r' ? m_lineBytes : m_lineBytes + 1) > kOxFirstLine) return false;
      ++m_lineBytes;
      m_afterCr = c == '\r';
      continue;
    }
    // A CR LF pair counts nothing: its CR was counted, its LF takes it back.
    if (m_afterCr && c == '\n')
      --m_counted;
    else
      ++m_counted;
    m_afterCr = c == '\r';
    if (m_state == kSizeText) {
      m_sizeText[m_sizeChars++] = c;
      if (m_sizeChars < sizeof m_sizeText) continue;
      std::string six;
      if (!Decode3To4(std::string_view(reinterpret_cast<const char*>(m_sizeText), sizeof m_sizeText), six))
        return false;
      const size_t data = size_t(static_cast<unsigned char>(six[3])) |
                          size_t(static_cast<unsigned char>(six[4])) << 8 |
                          size_t(static_cast<unsigned char>(six[5])) << 16;
      m_announced = Encoded3To4Length(data) + kOxTail;
      m_items = data < 2 ? 0 : static_cast<long>((data - 2) / 20);
      m_state = kRest;
    }
    // Past what the size text allows, even when a CR's LF comes next.
    if (m_counted - (m_afterCr ? 1 : 0) > m_announced) return false;
  }
  return true;
}

CBackupReader::Outcome COxBackupReader::Read(const unsigned char* block, size_t size) {
  Count(1);
  if (m_state != kItems) {
    if (!TakeHeader(block, size)) return kRefused;
    if (size < kOxHeaderBlock || m_state != kRest) return kGoOn;
    if (m_counted > m_announced) return kRefused;  // a CR past the end
    if (m_counted < m_announced) return kGoOn;
    m_state = kItems;
    m_counter = -1;
  } else if (OxOutOfTurn(block, size, m_counter)) {
    Restart();
    return kStartOver;
  }
  if (size > 0 && block[size - 1] == 0x1A) ++m_counter;
  return m_counter == m_items ? kWhole : kGoOn;
}

bool IsWholeOxBackup(const unsigned char* data, size_t size, uint64_t* steps, size_t block) {
  COxBackupReader reader(false);
  return IsWholeAsSent(reader, data, size, block, steps);
}
