/*
 * Reads one input through ReadWaveHeader up to three times, as given, lengthened and cut short,
 * and compares the answers. A refused input is judged only by its chunk count. Nothing is kept
 * between calls, so a finding depends on the bytes alone.
 */
#include "WaveFeed.h"

#include "WaveHeader.h"

#include <string_view>

namespace {

bool Read(std::string_view bytes, SWaveFormat* f, size_t* work) {
  return ReadWaveHeader(bytes.substr(0, kWaveHeadBytes), bytes.size(), f, nullptr, work);
}

// dataBytes is left out because a data chunk that claims more than the file holds grows with the
// file.
bool SameFormat(const SWaveFormat& a, const SWaveFormat& b) {
  return a.formatTag == b.formatTag && a.channels == b.channels && a.rate == b.rate && a.bits == b.bits &&
         a.blockAlign == b.blockAlign && a.dataOffset == b.dataOffset;
}

}  // namespace

std::string FeedWaveHeader(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SWaveFormat f;
  size_t work = 0;
  const bool taken = Read(bytes, &f, &work);
  const size_t head = bytes.size() < kWaveHeadBytes ? bytes.size() : kWaveHeadBytes;
  // The extra one is the last turn, which may find no room for a header: 44 bytes allow 44 / 8 + 1
  // = 6.
  if (work > head / 8 + 1) return "walked " + std::to_string(work) + " chunks in " + std::to_string(head) + " bytes";
  if (!taken) return {};

  if (f.formatTag != 1 && f.formatTag != 3) return "a format that is neither PCM nor floating point was taken";
  if (f.channels < 1 || f.channels > 8 || f.rate < 1 || f.rate > 384000) return "a format out of bounds was taken";
  if (f.blockAlign != f.channels * f.bits / 8 || f.blockAlign <= 0) return "a block align that is no frame was taken";
  // 20 is the RIFF header's 12 bytes plus the data chunk's own 8. The offset is tested before it
  // is subtracted from size.
  if (f.dataOffset < 20 || f.dataOffset > size || f.dataBytes > size - f.dataOffset)
    return "the data taken lies outside the file";
  if (f.dataBytes < static_cast<uint64_t>(f.blockAlign)) return "data of no whole frame was taken";

  SWaveFormat longer;
  if (!Read(bytes + std::string(64, '\x5A'), &longer, nullptr)) return "the file with bytes after it is refused";
  if (!SameFormat(f, longer) || longer.dataBytes < f.dataBytes) return "the file with bytes after it reads otherwise";

  SWaveFormat cut;
  // With data at 44 and 2-byte frames this is 46; the cut at 45 leaves half a frame.
  const size_t firstFrameEnd = static_cast<size_t>(f.dataOffset) + static_cast<size_t>(f.blockAlign);
  if (Read(std::string_view(bytes).substr(0, firstFrameEnd - 1), &cut, nullptr))
    return "the file cut inside its first frame is taken";
  return {};
}
