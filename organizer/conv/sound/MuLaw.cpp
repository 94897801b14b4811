/*
 * Expands and compresses single mu-law samples by arithmetic, without tables of codes or any
 * state.
 */
#include "MuLaw.h"

int16_t MuLawToLinear(uint8_t code) {
  const unsigned u = static_cast<uint8_t>(~code);
  // Code 0x00 inverts to 0xFF: 0x78 + 0x84 is 252, shifted by 7 gives 32256, and the result is
  // -32124.
  int t = static_cast<int>(((u & 0x0F) << 3) + 0x84);
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) ? (0x84 - t) : (t - 0x84));
}

uint8_t LinearToMuLaw(int16_t sample) {
  static const int segmentEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
  int pcm = sample >> 2;  // 14-bit
  unsigned mask = 0xFF;
  if (pcm < 0) {
    pcm = -pcm;
    mask = 0x7F;
  }
  // 8159 + 33 is 8192, one past the last segment end, so the loudest samples take the full-scale
  // return.
  if (pcm > 8159) pcm = 8159;
  pcm += 33;
  int segment = 0;
  while (segment < 8 && pcm > segmentEnds[segment]) ++segment;
  if (segment == 8) return static_cast<uint8_t>(0x7F ^ mask);  // beyond the last segment: full scale
  const unsigned value = (static_cast<unsigned>(segment) << 4) | ((static_cast<unsigned>(pcm) >> (segment + 1)) & 0x0F);
  return static_cast<uint8_t>(value ^ mask);
}
