#pragma once
// GSM 06.10 full-rate speech in the organizer's 65-byte blocks: two frames of
// 160 samples, each its 260 bits in the standard parameter order packed most
// significant bit first, the second frame starting in the low half of byte 32
// directly behind the first; no signature nibble. The codec is libgsm's
// (standard arithmetic); this class repacks its 33-byte frames.
#include <cstdint>

struct gsm_state;

inline constexpr int kGsmBlockBytes = 65;
inline constexpr int kGsmBlockSamples = 320;

class CGsmBlockCodec {
 public:
  CGsmBlockCodec();
  ~CGsmBlockCodec();
  CGsmBlockCodec(const CGsmBlockCodec&) = delete;
  CGsmBlockCodec& operator=(const CGsmBlockCodec&) = delete;

  bool IsValid() const { return m_decoder && m_encoder; }
  // false when a frame does not decode (the samples are then silence).
  bool Decode(const uint8_t block[kGsmBlockBytes], int16_t samples[kGsmBlockSamples]);
  void Encode(const int16_t samples[kGsmBlockSamples], uint8_t block[kGsmBlockBytes]);

 private:
  gsm_state* m_decoder;
  gsm_state* m_encoder;
};
