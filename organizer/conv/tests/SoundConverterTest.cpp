// Organizer sound conversion: headers, sample formats, GSM blocks, rate
// classes and the WAVE files that come out.
#include <gtest/gtest.h>

#include <gsm.h>

#include <cmath>
#include <random>

#include "GsmBlocks.h"
#include "KcfTestUtil.h"
#include "MuLaw.h"
#include "RateConverter.h"
#include "SoundConverter.h"
#include "TestEnv.h"

using namespace kcftest;

namespace {

using Bytes = std::string;

// Keeps the low byte first and drops the rest by the cast, so -4321 passed as uint16_t 0xEF1F
// becomes the bytes 1F EF.
void Le16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<char>(v));
  b.push_back(static_cast<char>(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
void Be32(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<char>(v >> (8 * i)));
}
// Each byte goes through uint8_t so that a char above 0x7F is not sign-extended over its
// neighbours. The top byte is widened to uint32_t before its shift, since an int shifted by 24
// would reach the sign bit.
uint32_t GetLe32(const Bytes& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
         (static_cast<uint8_t>(b[at + 2]) << 16) | (uint32_t{static_cast<uint8_t>(b[at + 3])} << 24);
}
// Sample i begins at byte 44 + 2 * i, low byte first. This holds only for output whose data
// follows a plain 44-byte header, so callers check the header or the size first.
int16_t GetSample(const Bytes& b, size_t i) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[44 + 2 * i]) | (static_cast<uint8_t>(b[45 + 2 * i]) << 8));
}

// Builds a 20-byte header, then the data. The length field is taken from the data, so the tests
// spoil one field at a time through the other arguments.
Bytes Orv(uint8_t version, uint8_t channels, uint16_t format, uint32_t rate, const Bytes& data) {
  Bytes b = ".orv";
  b.push_back(static_cast<char>(version));
  b.push_back(static_cast<char>(channels));
  Le16(b, format);
  Le32(b, rate);
  Le32(b, static_cast<uint32_t>(data.size()));
  Le32(b, 0);
  return b + data;
}

// Builds a mono PCM file. The RIFF size counts everything after its own field: 36 bytes of header,
// the extra chunk and the data. The extra chunk goes in between "fmt " and "data" as given, so the
// caller pads it to an even length.
Bytes Wave(uint16_t bits, uint32_t rate, const Bytes& data, const Bytes& extraChunk = "") {
  Bytes b = "RIFF";
  Le32(b, static_cast<uint32_t>(36 + extraChunk.size() + data.size()));
  b += "WAVEfmt ";
  Le32(b, 16);
  Le16(b, 1);
  Le16(b, 1);
  Le32(b, rate);
  Le32(b, rate * bits / 8);
  Le16(b, static_cast<uint16_t>(bits / 8));
  Le16(b, bits);
  b += extraChunk;
  b += "data";
  Le32(b, static_cast<uint32_t>(data.size()));
  return b + data;
}

// The wave holds whatever reached the output file, after a refusal too, so tests can check that no
// samples were written.
struct Converted {
  int result;
  Bytes wave;
};

// Both files are closed before the output is read back, because buffered bytes would otherwise be
// missing. The names are fixed; every call truncates what the last one left.
Converted Convert(const Bytes& input) {
  const std::string in = korvtest::TestDir() + "/in.snd";
  const std::string out = korvtest::TestDir() + "/out.wav";
  WriteBytes(in, input);
  FILE* fi = std::fopen(in.c_str(), "rb");
  FILE* fo = std::fopen(out.c_str(), "w+b");
  int result = ConvertSoundToWave(fi, fo);
  std::fclose(fi);
  std::fclose(fo);
  return {result, ReadBytes(out)};
}

// Convert gives only success or failure, so the particular error code is taken from Open directly.
// The output goes to an unnamed temporary file and is dropped.
int OpenCode(const Bytes& input) {
  const std::string in = korvtest::TestDir() + "/open.snd";
  WriteBytes(in, input);
  FILE* fi = std::fopen(in.c_str(), "rb");
  FILE* fo = std::tmpfile();
  CSoundConverter c;
  int code = c.Open(fi, fo, SOUND_WAVE, SOUND_LINEAR16, 11025);
  std::fclose(fi);
  std::fclose(fo);
  return code;
}

// The output has one fixed form: 11,025 Hz, 16 bits, 22,050 bytes a second. Both size fields must
// agree with the real file length, which fails if the header is not completed once the sample
// count is known.
void ExpectWaveHeader(const Bytes& w) {
  ASSERT_GE(w.size(), 44u);
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(GetLe32(w, 24), 11025u);
  EXPECT_EQ(GetLe32(w, 28), 22050u);
  EXPECT_EQ(static_cast<uint8_t>(w[34]), 16);
  EXPECT_EQ(w.substr(36, 4), "data");
  EXPECT_EQ(GetLe32(w, 40), w.size() - 44);
  EXPECT_EQ(GetLe32(w, 4), w.size() - 44 + 36);
}

// The phase starts at zero and nothing is clipped, so the amplitude has to stay within 32,767.
std::vector<int16_t> Sine(size_t n, double hz, double rate, double amplitude) {
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
  return s;
}

}  // namespace

// Codes are stored inverted, so 0xFF is zero and 0x80 the loudest positive value. 32,767 lies
// beyond the largest decodable level, 32,124, and is clipped to that code.
TEST(MuLaw, TableAndRoundTrip) {
  EXPECT_EQ(MuLawToLinear(0xFF), 0);
  EXPECT_EQ(MuLawToLinear(0x7F), 0);
  EXPECT_EQ(MuLawToLinear(0x00), -32124);
  EXPECT_EQ(MuLawToLinear(0x80), 32124);
  EXPECT_EQ(MuLawToLinear(0xF0), 120);
  EXPECT_EQ(LinearToMuLaw(0), 0xFF);
  EXPECT_EQ(LinearToMuLaw(32767), 0x80);
  EXPECT_EQ(LinearToMuLaw(-32768), 0x00);
  for (int u = 0; u < 256; ++u) {
    if (u == 0x7F) continue;  // negative zero compresses as positive zero
    EXPECT_EQ(LinearToMuLaw(MuLawToLinear(static_cast<uint8_t>(u))), u) << u;
  }
}

// The upper bound is inclusive: 8,000 + 8,000 / 16 = 8,500 still belongs to class 0, while 8,501
// moves on to class 1. Likewise 51,000 is the last rate for 48,000, and above it the result is -1,
// which Init refuses.
TEST(RateClasses, FirstClassWithinOneSixteenth) {
  struct Case {
    uint32_t rate;
    int cls;
  } cases[] = {{8000, 0}, {8500, 0}, {8501, 1}, {8700, 1}, {11025, 2}, {11714, 2}, {44100, 9},
               {48000, 10}, {51000, 10}, {51001, -1}, {60000, -1}};
  for (const Case& c : cases) EXPECT_EQ(RateClassOf(c.rate), c.cls) << c.rate;
  CRateConverter r;
  ASSERT_TRUE(r.Init(RateClassOf(8000), RateClassOf(11025)));
  EXPECT_EQ(r.GetFactor(), 3);
  EXPECT_FALSE(r.Init(-1, 2));
}

TEST(RateConverter, EveryPairIsStableAndKeepsALowTone) {
  // A 300 Hz tone lies below every class; after conversion its level stays
  // and the stream neither blows up nor dies.
  for (int f = 0; f < kRateClassCount; ++f) {
    for (int t = 0; t < kRateClassCount; ++t) {
      CRateConverter r;
      ASSERT_TRUE(r.Init(f, t));
      const double rf = RateOfClass(f), rt = RateOfClass(t);
      // As many samples as the rate make one second of input, so the output count should come
      // close to the target rate itself.
      std::vector<int16_t> in = Sine(static_cast<size_t>(rf), 300, rf, 8000), out;
      r.Convert(in.data(), in.size(), out);
      EXPECT_NEAR(static_cast<double>(out.size()), rt, rt * 0.01 + 2) << f << "->" << t;
      double sum = 0;
      // The first quarter is left out of the level, so that the filter's start does not count. A
      // sine's RMS is its amplitude over the square root of two, here about 5,657.
      const size_t skip = out.size() / 4;
      for (size_t i = skip; i < out.size(); ++i) sum += double(out[i]) * out[i];
      const double rms = std::sqrt(sum / static_cast<double>(out.size() - skip));
      EXPECT_NEAR(rms, 8000 / std::sqrt(2.0), 800) << f << "->" << t;
    }
  }
}

TEST(GsmBlocks, PackTwoFramesBehindEachOtherAndRoundTrip) {
  std::vector<int16_t> speech = Sine(kGsmBlockSamples * 20, 440, 8000, 6000);
  // The block holds libgsm's two frames without their signature nibbles.
  gsm ref = gsm_create();
  // The coder carries state from frame to frame, so the codec and the libgsm reference must be
  // given the same frames in the same order from the start.
  CGsmBlockCodec codec;
  ASSERT_TRUE(codec.IsValid());
  std::vector<int16_t> decoded;
  for (size_t at = 0; at < speech.size(); at += kGsmBlockSamples) {
    uint8_t block[kGsmBlockBytes];
    codec.Encode(speech.data() + at, block);
    gsm_byte f1[33], f2[33];
    gsm_encode(ref, speech.data() + at, f1);
    gsm_encode(ref, speech.data() + at + 160, f2);
    EXPECT_EQ(f1[0] >> 4, 0xD);
    for (int i = 0; i < 260; ++i) {
      // Bits are numbered from the top of each byte. A libgsm frame has 33 bytes, 264 bits, of
      // which the first 4 are the signature; hence i + 4. Two frames of 260 bits fill the 65-byte
      // block exactly, the second starting in the middle of byte 32.
      auto bit = [](const uint8_t* b, int n) { return (b[n >> 3] >> (7 - (n & 7))) & 1; };
      ASSERT_EQ(bit(block, i), bit(f1, i + 4)) << i;
      ASSERT_EQ(bit(block, 260 + i), bit(f2, i + 4)) << i;
    }
    int16_t out[kGsmBlockSamples];
    EXPECT_TRUE(codec.Decode(block, out));
    decoded.insert(decoded.end(), out, out + kGsmBlockSamples);
  }
  gsm_destroy(ref);
  // Bounded error after the coder settles: at least 6 dB signal to noise.
  double signal = 0, noise = 0;
  for (size_t i = kGsmBlockSamples * 2; i < speech.size(); ++i) {
    signal += double(speech[i]) * speech[i];
    noise += double(speech[i] - decoded[i]) * (speech[i] - decoded[i]);
  }
  EXPECT_GT(10 * std::log10(signal / noise), 6.0);
}

TEST(SoundToWave, GsmOrvOfTwoBlocks) {
  CGsmBlockCodec codec;
  std::vector<int16_t> speech = Sine(640, 300, 8000, 5000);
  Bytes data(130, '\0');
  codec.Encode(speech.data(), reinterpret_cast<uint8_t*>(data.data()));
  codec.Encode(speech.data() + 320, reinterpret_cast<uint8_t*>(data.data()) + 65);
  Converted c = Convert(Orv(0x10, 1, SOUND_GSM, 8000, data));
  ASSERT_EQ(c.result, 1);
  ExpectWaveHeader(c.wave);
  // 640 samples at 8,000 Hz give about 882 at 11,025 Hz.
  EXPECT_NEAR(static_cast<double>(c.wave.size() - 44) / 2, 640.0 * 11025 / 8000, 4);
}

TEST(SoundToWave, RefusedInputs) {
  EXPECT_EQ(OpenCode(Orv(0x10, 2, SOUND_LINEAR16, 11025, "abcd")), ERR_Channel);
  EXPECT_EQ(OpenCode(Orv(0x20, 1, SOUND_LINEAR16, 11025, "abcd")), ERR_Version);
  EXPECT_EQ(OpenCode(Orv(0x10, 1, 4, 11025, "abcd")), ERR_compID);
  EXPECT_EQ(OpenCode(Wave(16, 60000, "abcd")), ERR_Sfconv);
  EXPECT_EQ(OpenCode(Wave(12, 8000, "abcd")), ERR_compID);
  EXPECT_EQ(OpenCode("JUNKJUNKJUNK"), ERR_fileID);
  // Only 6 bytes: the file ends inside the header, after a valid tag and version.
  EXPECT_EQ(OpenCode(".orv\x10\x01"), ERR_FileRead);
  Bytes noData = Wave(16, 8000, "");
  // Without an extra chunk the "data" tag stands at byte 36.
  noData.replace(36, 4, "LIST");  // the only chunk is not "data"
  EXPECT_EQ(OpenCode(noData), ERR_Format);
  Converted c = Convert(Orv(0x10, 2, SOUND_LINEAR16, 11025, "abcd"));
  EXPECT_EQ(c.result, 0);
  EXPECT_LE(c.wave.size(), 44u);
}

TEST(SoundToWave, EightBitWaveAtTheOutputRatePassesWidened) {
  Bytes data;
  for (int i = 0; i < 700; ++i) data.push_back(static_cast<char>(i % 256));
  Converted c = Convert(Wave(8, 11025, data));
  ASSERT_EQ(c.result, 1);
  ExpectWaveHeader(c.wave);
  ASSERT_EQ(c.wave.size(), 44 + 2 * data.size());
  // 8-bit WAVE samples are unsigned around 128: 0 becomes -32,768, 128 becomes 0 and 255 becomes
  // 32,512. With equal rates no filter alters them, so the comparison is exact.
  for (size_t i = 0; i < data.size(); ++i)
    ASSERT_EQ(GetSample(c.wave, i), (static_cast<uint8_t>(data[i]) - 128) * 256) << i;
}

// This header is big-endian, and its first number is where the data starts: 24 fixed bytes plus
// "note" make 28. A size of 0xFFFFFFFF means unknown. The values run from -18,000 to 18,963, so
// none wraps, and a swapped byte order would show at once.
TEST(SoundToWave, SndWithUnknownSizeIsReadToItsEnd) {
  Bytes b = ".snd";
  Be32(b, 28);  // four further header bytes
  Be32(b, 0xFFFFFFFF);
  Be32(b, 3);
  Be32(b, 11025);
  Be32(b, 1);
  b += "note";
  for (int i = 0; i < 1000; ++i) {
    int16_t s = static_cast<int16_t>(i * 37 - 18000);
    b.push_back(static_cast<char>(static_cast<uint16_t>(s) >> 8));
    b.push_back(static_cast<char>(s));
  }
  Converted c = Convert(b);
  ASSERT_EQ(c.result, 1);
  ASSERT_EQ(c.wave.size(), 44u + 2000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(GetSample(c.wave, static_cast<size_t>(i)), i * 37 - 18000);

  Bytes mu = ".snd";
  Be32(mu, 24);
  Be32(mu, 3);
  Be32(mu, 1);
  Be32(mu, 11025);
  Be32(mu, 1);
  // The explicit length is needed because the first code is a NUL. Three codes become 6 bytes
  // behind the 44 of the header.
  mu += std::string("\x00\x80\xFF", 3);
  c = Convert(mu);
  ASSERT_EQ(c.result, 1);
  ASSERT_EQ(c.wave.size(), 50u);
  EXPECT_EQ(GetSample(c.wave, 0), -32124);
  EXPECT_EQ(GetSample(c.wave, 1), 32124);
  EXPECT_EQ(GetSample(c.wave, 2), 0);
}

TEST(SoundToWave, RatesNearAClassAndChunksBeforeTheData) {
  Bytes data(9600 * 2, '\0');  // one second of silence at about 9,600 Hz
  // 8,700 Hz is converted as its class's rate, not as written: 9,600 samples taken at 8,700 Hz
  // would give about 12,166 instead of 11,025.
  Converted c = Convert(Wave(16, 8700, data));
  ASSERT_EQ(c.result, 1);
  ExpectWaveHeader(c.wave);
  EXPECT_NEAR(static_cast<double>(c.wave.size() - 44) / 2, 11025, 8);

  Bytes extra = "LIST";
  // The size field says 5 and leaves out the padding byte. A reader that skipped only 5 bytes
  // would look for the next chunk one byte early and miss "data".
  Le32(extra, 5);
  extra += "abcde";
  extra.push_back('\0');  // padding to an even size
  Bytes samples;
  Le16(samples, 1234);
  Le16(samples, static_cast<uint16_t>(-4321));
  c = Convert(Wave(16, 11025, samples, extra));
  ASSERT_EQ(c.result, 1);
  ASSERT_EQ(c.wave.size(), 48u);
  EXPECT_EQ(GetSample(c.wave, 0), 1234);
  EXPECT_EQ(GetSample(c.wave, 1), -4321);
}

TEST(SoundFuzz, MutatedHeadersAndDataNeverBreakTheConverter) {
  // The fixed seed makes every run try the same 300 inputs, 100 from each starting file.
  std::mt19937 rng(7);
  CGsmBlockCodec codec;
  std::vector<int16_t> speech = Sine(640, 300, 8000, 5000);
  Bytes gsmData(130, '\0');
  codec.Encode(speech.data(), reinterpret_cast<uint8_t*>(gsmData.data()));
  codec.Encode(speech.data() + 320, reinterpret_cast<uint8_t*>(gsmData.data()) + 65);
  const Bytes seeds[] = {Orv(0x10, 1, SOUND_GSM, 8000, gsmData), Wave(8, 22050, Bytes(300, 'x')),
                         Orv(0x10, 1, SOUND_MULAW, 16000, Bytes(500, '\x12'))};
  for (int round = 0; round < 300; ++round) {
    Bytes b = seeds[round % 3];
    for (int e = 0, n = 1 + static_cast<int>(rng() % 6); e < n; ++e) {
      size_t at = rng() % b.size();
      if (rng() % 4 == 0)
        b.resize(at);
      else
        b[at] = static_cast<char>(rng());
      // Truncation at 0 leaves nothing to mutate, and the next rng() % b.size() would divide by
      // zero. The empty file is still converted.
      if (b.empty()) break;
    }
    Converted c = Convert(b);
    // A damaged input may be accepted or refused, but acceptance requires a consistent header and
    // refusal leaves no samples behind it.
    if (c.result == 1) {
      ExpectWaveHeader(c.wave);
    } else {
      EXPECT_LE(c.wave.size(), 44u);
    }
  }
}
