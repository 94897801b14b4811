/*
 * Walks the chunks from offset 12 until "data" is met, checking the format chunk on the way.
 * ReadFormat judges the fields, and each refusal leaves through Fail with its reason. The result
 * is built in a local and copied to the caller's only on success, so a refused file leaves *out as
 * it was.
 */
#include "WaveHeader.h"

#include <algorithm>
#include <cstring>

namespace {

// The caller must have checked that the bytes exist. The unsigned casts keep a byte of 0x80 or
// more from being sign-extended into the higher bits.
uint32_t Le16(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t Le32(std::string_view b, size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}

bool Fail(std::string* why, const char* words) {
  if (why) *why = words;
  return false;
}

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

bool ReadFormat(std::string_view body, SWaveFormat* f, std::string* why) {
  if (body.size() < 16) return Fail(why, "the format chunk is too short");
  int tag = static_cast<int>(Le16(body, 0));
  if (tag == kExtensible) {
    // The sub-format's GUID follows the extension size and two fields;
    // its first two bytes are the format tag it stands for.
    if (body.size() < 40) return Fail(why, "the extensible format chunk is too short");
    // Offset 24 is the 16 basic bytes, then 2 + 2 + 4; the 16-byte GUID from there explains the 40
    // asked for above.
    tag = static_cast<int>(Le16(body, 24));
  }
  f->formatTag = tag;
  f->channels = static_cast<int>(Le16(body, 2));
  f->rate = Le32(body, 4);
  f->blockAlign = static_cast<int>(Le16(body, 12));
  f->bits = static_cast<int>(Le16(body, 14));
  if (tag != kPcm && tag != kFloat) return Fail(why, "the samples are neither PCM nor floating point");
  if (f->channels < 1 || f->channels > 8) return Fail(why, "the number of channels is not 1 to 8");
  if (f->rate < 1 || f->rate > 384000) return Fail(why, "the sample rate is out of range");
  const bool bitsFit = tag == kPcm ? (f->bits == 8 || f->bits == 16 || f->bits == 24 || f->bits == 32)
                                   : (f->bits == 32 || f->bits == 64);
  if (!bitsFit) return Fail(why, "the bits per sample do not suit the format");
  // 24-bit stereo must give 2 x 24 / 8 = 6.
  if (f->blockAlign != f->channels * f->bits / 8) return Fail(why, "the block align is not channels x bytes");
  return true;
}

}  // namespace

bool ReadWaveHeader(std::string_view head, uint64_t fileSize, SWaveFormat* out, std::string* why, size_t* work) {
  // With head no longer than the file, body can never pass fileSize, so the subtraction for the
  // data size below cannot wrap.
  head = head.substr(0, std::min<uint64_t>(head.size(), fileSize));
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
    return Fail(why, "not a RIFF WAVE file");
  SWaveFormat f;
  bool haveFormat = false;
  // 64 bits wide, so that adding a chunk size near 4 GiB goes past the head and is refused instead
  // of wrapping back.
  uint64_t at = 12;
  for (;;) {
    if (work) ++*work;
    // Each chunk's header lies within what was read, or the data is not
    // reached within it.
    if (at > head.size() || head.size() - at < 8) return Fail(why, "no data chunk within the header");
    const std::string_view id = head.substr(static_cast<size_t>(at), 4);
    const uint32_t size = Le32(head, static_cast<size_t>(at) + 4);
    const uint64_t body = at + 8;
    if (id == "data") {
      if (!haveFormat) return Fail(why, "the data comes before the format");
      // A chunk claiming 1000 bytes at body 44 of a 544-byte file counts as 500.
      const uint64_t within = std::min<uint64_t>(size, fileSize - body);
      if (within < static_cast<uint64_t>(f.blockAlign)) return Fail(why, "the data holds no whole frame");
      f.dataOffset = body;
      f.dataBytes = within;
      *out = f;
      return true;
    }
    if (id == "fmt ") {
      if (haveFormat) return Fail(why, "a second format chunk");
      // Unlike the data, the format's body must lie wholly in the head, since its fields are read
      // from there.
      if (body + size > head.size()) return Fail(why, "the format chunk runs past the header");
      if (!ReadFormat(head.substr(static_cast<size_t>(body), size), &f, why)) return false;
      haveFormat = true;
    }
    // An odd size is followed by a pad byte: 5 bytes at body 20 put the next chunk at 26. Each
    // turn moves on at least 8 bytes, so the walk ends.
    at = body + size + (size & 1);
  }
}
