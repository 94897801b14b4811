#pragma once
// Whether a file is a WAVE sound the alarm's player can play, told from its
// header before the player is handed it: a file it cannot play fails there
// unseen and later (the notice stays silent), so such a file gives way to
// the built-in sound, as a failed play does.
//
// Format (little-endian): "RIFF", a size (not trusted: many writers leave it
// wrong), "WAVE", then chunks, each a four-byte id, a four-byte size and
// that many bytes, padded to an even size. A playable file has a "fmt "
// chunk (at least 16 bytes: format tag 1 PCM, 3 floating point or 0xFFFE
// extensible of either, channels 1-8, rate 1-384,000, bytes per second,
// block align = channels x bits / 8, bits 8, 16, 24 or 32 (64 for floating
// point)), then a "data" chunk holding at least one whole frame within the
// file (a size past the file's end is cut to the file). Other chunks are
// passed over. Only the first kWaveHeadBytes are looked at: a header that
// does not reach "data" within them is refused. Never reads past what it is
// given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kWaveHeadBytes = 64 * 1024;

struct SWaveFormat {
  int formatTag = 0;  // 1 or 3 (an extensible file gives its sub-format's)
  int channels = 0;
  uint32_t rate = 0;
  int bits = 0;
  int blockAlign = 0;
  uint64_t dataOffset = 0;  // where the samples begin
  uint64_t dataBytes = 0;   // within the file
};

// head: the file's first bytes (all of them when it is shorter than
// kWaveHeadBytes); fileSize: its whole size. False (why says so, in words,
// when given) when it is no WAVE the player can play. *work, when given,
// gains the chunks walked.
bool ReadWaveHeader(std::string_view head, uint64_t fileSize, SWaveFormat* out, std::string* why = nullptr,
                    size_t* work = nullptr);
