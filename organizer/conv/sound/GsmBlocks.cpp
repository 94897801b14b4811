/*
 * Copies each frame's 260 bits one by one between libgsm's frame, where they follow the signature,
 * and the block, where the second frame starts at bit 260. The decoder and encoder states carry
 * over from frame to frame, so one stream's blocks must pass through one object in order, after
 * IsValid has confirmed both states.
 */
#include "GsmBlocks.h"

#include <gsm.h>

#include <cstring>

namespace {

constexpr int kFrameBits = 260;
constexpr int kMagicBits = 4;  // libgsm's signature nibble 0xD

int GetBit(const uint8_t* bytes, int bit) { return (bytes[bit >> 3] >> (7 - (bit & 7))) & 1; }

void SetBit(uint8_t* bytes, int bit, int value) {
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit & 7));
  if (value)
    bytes[bit >> 3] |= mask;
  else
    bytes[bit >> 3] &= static_cast<uint8_t>(~mask);
}

}  // namespace

CGsmBlockCodec::CGsmBlockCodec() : m_decoder(gsm_create()), m_encoder(gsm_create()) {}

CGsmBlockCodec::~CGsmBlockCodec() {
  if (m_decoder) gsm_destroy(m_decoder);
  if (m_encoder) gsm_destroy(m_encoder);
}

bool CGsmBlockCodec::Decode(const uint8_t block[kGsmBlockBytes], int16_t samples[kGsmBlockSamples]) {
  bool ok = true;
  for (int f = 0; f < 2; ++f) {
    // libgsm refuses a frame whose top nibble is not its signature, and the block has none, so it
    // is put back here.
    gsm_byte frame[33] = {0xD0};
    for (int i = 0; i < kFrameBits; ++i) SetBit(frame, kMagicBits + i, GetBit(block, f * kFrameBits + i));
    if (gsm_decode(m_decoder, frame, samples + f * 160) != 0) {
      std::memset(samples + f * 160, 0, 160 * sizeof(int16_t));
      ok = false;
    }
  }
  return ok;
}

void CGsmBlockCodec::Encode(const int16_t samples[kGsmBlockSamples], uint8_t block[kGsmBlockBytes]) {
  std::memset(block, 0, kGsmBlockBytes);
  for (int f = 0; f < 2; ++f) {
    gsm_signal in[160];
    std::memcpy(in, samples + f * 160, sizeof in);
    gsm_byte frame[33];
    gsm_encode(m_encoder, in, frame);
    for (int i = 0; i < kFrameBits; ++i) SetBit(block, f * kFrameBits + i, GetBit(frame, kMagicBits + i));
  }
}
