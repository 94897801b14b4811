#pragma once
// An organizer's whole data in the form of its family, as the simulated
// organizer holds it and a backup file keeps it: PX (a header item, data
// items with their check characters, the end item), OX (a header that
// announces its items, then numbered items) and TX (header, record, body).
#include "Kcf3To4.h"

#include <string>

namespace familydata {

// A PX data item with its check characters (low 16 bits of the byte sum,
// one character '0' + nibble each); bad makes them wrong.
inline std::string PxItem(const std::string& data, bool bad = false) {
  unsigned sum = 0;
  for (unsigned char c : data) sum += c == 0x1F ? 0x0D : c;  // 0x1F stands for CR
  sum = (sum + (bad ? 1 : 0)) & 0xFFFF;
  std::string item = "\"" + data + ",";
  for (int shift = 12; shift >= 0; shift -= 4) item += static_cast<char>('0' + ((sum >> shift) & 0xF));
  return item + "\"\x1A";
}

inline const std::string kPxHeader = "\"PX\",1,\"A,\"\"B\",S FFFFh,x,\x1F\x1A";
inline const std::string kPxEnd = "\"\"\x1A";

// An OX header announcing items: a first line, then the 3-to-4 text of the
// data (bytes 3 to 5 its size, little-endian) in lines of 64 characters,
// then a five-byte tail through 0x1A.
inline std::string OxHeader(size_t items) {
  const size_t size = items * 20 + 2;
  std::string bytes(size, '\x5A');
  bytes[3] = static_cast<char>(size & 0xFF);
  bytes[4] = static_cast<char>((size >> 8) & 0xFF);
  bytes[5] = static_cast<char>((size >> 16) & 0xFF);
  const std::string text = Encode3To4(bytes);
  std::string header = "ORVASK BACKUP\r\n";
  for (size_t i = 0; i < text.size(); i += 64) header += text.substr(i, 64) + "\r\n";
  return header + "TAIL\x1A";
}

// A header whose size text announces 0xFFFFFF bytes, followed by `pieces`
// short items that never fill it: a file that is read to its end before
// it is refused.
inline std::string OxUnfilledHeader(size_t pieces) {
  std::string text = "ORVASK BACKUP\r\nUUUPzzzz\r\nTAIL\x1A";
  text.reserve(text.size() + pieces * 13);
  for (size_t i = 0; i < pieces; ++i) text += "LXBAK00-000x\x1A";
  return text;
}

// An OX item numbered by three hexadecimal characters.
inline std::string OxItem(const char* number, const std::string& data) {
  return std::string("LXBAK00") + "-" + number + data + "\x1A";
}

// A TX organizer's data: the header announcing bodySize, the record, and
// bodyBytes of body.
inline std::string TxData(size_t bodySize, size_t bodyBytes) {
  std::string header("BFH", 3);
  header.resize(28, '\x01');
  header[20] = static_cast<char>(bodySize & 0xFF);
  header[21] = static_cast<char>((bodySize >> 8) & 0xFF);
  header[22] = static_cast<char>((bodySize >> 16) & 0xFF);
  std::string record("BFE", 3);
  record.resize(16, '\x02');
  std::string body;
  for (size_t i = 0; i < bodyBytes; ++i) body += static_cast<char>((i * 7 + i / 512) & 0xFF);
  return header + record + body;
}

}  // namespace familydata
