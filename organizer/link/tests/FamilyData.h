#pragma once
// An organizer's whole data in the form of its family, as the simulated
// organizer holds it and a backup file keeps it: PX (a header item, data
// items with their check characters, the end item) and OX (a header that
// announces its items, then numbered items).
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

// An OX item numbered by three hexadecimal characters.
inline std::string OxItem(const char* number, const std::string& data) {
  return std::string("LXBAK00") + "-" + number + data + "\x1A";
}

}  // namespace familydata
