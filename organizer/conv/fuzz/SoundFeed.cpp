/*
 * Reads the input's sound header by itself, then converts the whole input from a second, fresh
 * stream, and holds the two results against each other. When both succeed, the converted output is
 * rewound and its own header read back. The first check that fails returns a sentence at once, so
 * later checks can rely on the earlier ones.
 */
#include "SoundFeed.h"

#include "SoundConverter.h"
#include "SoundFile.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct CloseFile {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, CloseFile>;

// The bytes as a stream to read, at its start (an empty one too: fmemopen
// takes no empty buffer, so its one byte is read away).
File Reading(const uint8_t* data, size_t size) {
  // Static because the stream goes on using this byte after the function has returned.
  static char none = 0;
  File in(size ? ::fmemopen(const_cast<uint8_t*>(data), size, "rb") : ::fmemopen(&none, 1, "rb"));
  if (in && size == 0) std::fgetc(in.get());
  return in;
}

}  // namespace

std::string FeedSound(const uint8_t* data, size_t size) {
  SoundDescription header;
  int headerRead = 0;
  {
    File in = Reading(data, size);
    if (!in) return "the input could not be opened as a stream";
    headerRead = ReadSoundHeader(in.get(), header);
  }
  // For 65 input bytes this is 14 * 65 + 8192 = 9102 bytes. The output stream cannot grow beyond
  // this buffer.
  std::vector<char> room(kSoundGrowth * size + kSoundSlack);
  File in = Reading(data, size);
  File out(::fmemopen(room.data(), room.size(), "wb+"));
  if (!in || !out) return "the streams could not be opened";
  const int converted = ConvertSoundToWave(in.get(), out.get());
  std::fseek(out.get(), 0, SEEK_END);
  const long written = std::ftell(out.get());
  if (headerRead != 0) {
    if (converted != 0) return "a sound whose header is refused was converted";
    if (written != 0) return "a sound whose header is refused wrote something";
    return {};
  }
  if (converted == 0) {
    if (written == 0) return {};  // refused before writing (a rate of no class)
    return "the conversion failed after writing " + std::to_string(written) + " bytes for " +
           std::to_string(size) + " (more than it may write)";
  }
  SoundDescription wave;
  std::fseek(out.get(), 0, SEEK_SET);
  if (ReadSoundHeader(out.get(), wave) != 0) return "the WAVE written does not read back";
  if (wave.kind != SOUND_WAVE || wave.format != SOUND_LINEAR16 || wave.rate != 11025 || wave.channels != 1 ||
      wave.dataOffset != 44)
    return "the WAVE written reads back as another form";
  // The test against 44 comes first, so the subtraction cannot wrap below zero. A mono 16-bit
  // sample takes two bytes, hence the even length: 441 samples are 882 bytes, 926 with the header.
  if (written < 44 || static_cast<uint64_t>(written) - 44 != wave.dataLength || wave.dataLength % 2 != 0)
    return "the WAVE written counts " + std::to_string(wave.dataLength) + " bytes of samples but holds " +
           std::to_string(written - 44);
  return {};
}
