#pragma once
// Shortcut files built byte by byte for tests (the layout of ShellLink.h).
#include <cstdint>
#include <string>

namespace shelltest {

inline void Put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The 76-byte header with its link flags and icon index.
inline std::string LinkHeader(uint32_t flags, int32_t iconIndex = 0) {
  std::string b;
  Put32(b, 0x4C);
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  b.append(reinterpret_cast<const char*>(clsid), 16);
  Put32(b, flags);
  b.append(56 - b.size(), '\0');
  Put32(b, static_cast<uint32_t>(iconIndex));
  b.append(76 - b.size(), '\0');
  return b;
}

// A link info holding the local base path and the common path suffix.
inline std::string LinkInfo(const std::string& base, const std::string& suffix) {
  std::string info;
  const uint32_t header = 0x1C;
  const uint32_t volume = header, local = volume + 4, suffixAt = local + static_cast<uint32_t>(base.size()) + 1;
  Put32(info, 0);  // size, filled in below
  Put32(info, header);
  Put32(info, 0x01);
  Put32(info, volume);
  Put32(info, local);
  Put32(info, 0);
  Put32(info, suffixAt);
  Put32(info, 0);  // an empty volume id
  info += base + '\0' + suffix + '\0';
  const uint32_t size = static_cast<uint32_t>(info.size());
  for (int i = 0; i < 4; ++i) info[static_cast<size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return info;
}

// A counted string, ANSI or UTF-16LE (the test texts are ASCII).
inline void PutString(std::string& b, const std::string& text, bool unicode) {
  Put16(b, static_cast<uint32_t>(text.size()));
  for (char c : text) {
    b += c;
    if (unicode) b += '\0';
  }
}

// A shortcut with an id list, a link info holding the local base path and
// the common path suffix, and the relative path (ANSI or UTF-16LE).
inline std::string MakeLink(const std::string& base, const std::string& suffix, const std::string& relative,
                            bool unicode = false) {
  std::string b = LinkHeader(0x01 | 0x02 | 0x08 | (unicode ? 0x80 : 0));
  Put16(b, 6);
  Put16(b, 4);
  b += "abcd";  // an id list the reader skips
  b += LinkInfo(base, suffix);
  PutString(b, relative, unicode);
  return b;
}

// A shortcut to base (its local base path) with command-line arguments, an
// icon location and an icon index.
inline std::string MakeCommandLink(const std::string& base, const std::string& arguments,
                                   const std::string& iconLocation, int32_t iconIndex, bool unicode = false) {
  std::string b = LinkHeader(0x02 | 0x20 | 0x40 | (unicode ? 0x80 : 0), iconIndex) + LinkInfo(base, "");
  PutString(b, arguments, unicode);
  PutString(b, iconLocation, unicode);
  return b;
}

}  // namespace shelltest
