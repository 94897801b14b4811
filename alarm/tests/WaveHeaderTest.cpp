// The alarm sound's header check: a file the player is handed is a WAVE it
// can play, so that one it cannot play gives way to the built-in sound
// (before, any "RIFF....WAVE" was handed over and the notice stayed
// silent); and the check's fuzz target replayed over its seeds and mended
// findings (WaveFeed.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FuzzInputs.h"
#include "TestEnv.h"
#include "TestBytes.h"
#include "Wave.h"
#include "WaveFeed.h"
#include "WaveHeader.h"

namespace {

// Puts WAVE files together byte by byte from small chunk builders and checks which of them are
// accepted. Each row goes through the header reader, the fuzz feed and the check on a real file;
// the reader and the file check must agree with the row, while the feed must return an empty
// string whatever the verdict. The stored fuzz inputs then go through the feed alone.
const std::string kWaveSeeds = std::string(KORV_WAVE_FUZZ_DIR) + "/seeds";
const std::string kWaveFindings = std::string(KORV_WAVE_FUZZ_DIR) + "/crashes";

// Points into s without copying, so s must outlive the use and stay unchanged.
const uint8_t* WaveBytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The low n bytes of v, lowest first: Le(100000, 4) gives A0 86 01 00.
std::string Le(uint32_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

std::string Chunk(const std::string& id, const std::string& body) {
  // The size field leaves out the pad byte that brings an odd body to an even length: "abc" is
  // stored with size 3 but takes four bytes.
  return id + Le(static_cast<uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Format(int tag, int channels, uint32_t rate, int bits, int align = -1) {
  // Without an explicit align the frame size is worked out, 2 * 16 / 8 = 4 for 16-bit stereo. The
  // refused rows pass their own where the header must contradict itself or where the sum would not
  // give the value wanted.
  const int a = align >= 0 ? align : channels * bits / 8;
  return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * a, 4) + Le(a, 2) + Le(bits, 2));
}

std::string Riff(const std::string& chunks) {
  // The RIFF size covers the WAVE mark and the chunks, not the eight bytes before them.
  return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

}  // namespace

TEST(WaveHeader, OnlyAWaveThePlayerCanPlayIsTaken) {
  // 40 bytes make whole frames in both formats that are accepted with them, so the refused rows
  // fail for the reason they name.
  const std::string frames(40, '\x10');
  const struct {
    const char* what;
    std::string bytes;
    bool taken;
  } rows[] = {
      {"the built-in sound", CWave::BuiltInSound(), true},
      {"8-bit stereo after a list chunk", Riff(Chunk("LIST", "abc") + Format(1, 2, 11025, 8) + Chunk("data", frames)),
       true},
      {"data whose size runs past the file", Riff(Format(1, 1, 8000, 16)) + "data" + Le(100000, 4) + frames, true},
      {"RIFF and WAVE and nothing playable", "RIFF" + Le(36, 4) + "WAVE" + std::string(32, 'x'), false},
      {"no format before the data", Riff(Chunk("data", frames) + Format(1, 1, 8000, 16)), false},
      {"GSM samples", Riff(Format(0x31, 1, 8000, 0, 65) + Chunk("data", std::string(65, '\0'))), false},
      {"12 bits", Riff(Format(1, 1, 8000, 12, 2) + Chunk("data", frames)), false},
      {"no channel", Riff(Format(1, 0, 8000, 16, 2) + Chunk("data", frames)), false},
      {"a block align that is no frame", Riff(Format(1, 2, 8000, 16, 2) + Chunk("data", frames)), false},
      {"no whole frame of data", Riff(Format(1, 2, 8000, 16) + Chunk("data", "abc")), false},
      {"a format chunk cut short", Riff("fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2)), false},
      {"the data past the header read", Riff(Chunk("JUNK", std::string(kWaveHeadBytes, 'j')) + Format(1, 1, 8000, 16) +
                                             Chunk("data", frames)),
       false},
      {"AVI, not WAVE", "RIFF" + Le(4, 4) + "AVI " + Format(1, 1, 8000, 16), false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SWaveFormat f;
    std::string why;
    // The reader sees at most the first kWaveHeadBytes but is told the full size. That is why the
    // JUNK row is refused: its filler alone fills the window, and the format chunk falls outside
    // it.
    EXPECT_EQ(ReadWaveHeader(std::string_view(r.bytes).substr(0, kWaveHeadBytes), r.bytes.size(), &f, &why), r.taken)
        << why;
    EXPECT_EQ(FeedWaveHeader(WaveBytes(r.bytes), r.bytes.size()), "");
    // The same, as the player's check finds it in a file.
    const std::string path = korvtest::TestDir() + "/alarm.wav";
    testbytes::WriteBytes(path, r.bytes);
    EXPECT_EQ(IsPlayableWaveFile(path), r.taken);
  }
}

TEST(WaveHeader, EverySeedAndFindingKeepsTheOracle) {
  const auto seeds = korvtest::FuzzInputs(kWaveSeeds);
  // Without this floor, a missing or empty seed folder would let the loop below pass without
  // checking anything. The findings have no such floor, so none need exist.
  ASSERT_GE(seeds.size(), 4u) << kWaveSeeds;
  for (const auto& [name, bytes] : seeds) EXPECT_EQ(FeedWaveHeader(WaveBytes(bytes), bytes.size()), "") << name;
  for (const auto& [name, bytes] : korvtest::FuzzInputs(kWaveFindings))
    EXPECT_EQ(FeedWaveHeader(WaveBytes(bytes), bytes.size()), "") << name;
}
