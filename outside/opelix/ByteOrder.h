#pragma once
// Numbers in picture headers: little-endian in bitmaps and GIFs, big-endian
// in PNGs and JPEGs. The caller has checked that the bytes are there.
#include <cstdint>

namespace opelix {

inline uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint32_t Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
inline uint32_t Be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace opelix
