/*
 * Converts a sound file block by block, with 16-bit samples as the common form between any two
 * formats. Open reads the input header and writes a provisional output header. Each Step then
 * decodes a block, passes it through the rate converter into m_waiting and encodes what is ready.
 * Finish goes back to replace the header with the length really written, so it must come after the
 * last Step. Both files stay open and belong to the caller.
 */
#include "SoundConverter.h"

#include <algorithm>
#include <cstring>

#include "GsmBlocks.h"
#include "MuLaw.h"

namespace {

// Equal to the samples of one GSM block, so a decoded block fills the buffer and waiting samples
// leave in whole GSM blocks.
constexpr size_t kBlockSamples = 320;

}  // namespace

CSoundConverter::CSoundConverter() = default;
CSoundConverter::~CSoundConverter() = default;

int CSoundConverter::Open(FILE* input, FILE* output, int outKind, int outFormat, uint32_t outRate) {
  m_input = input;
  m_output = output;
  int status = ReadSoundHeader(input, m_in);
  if (status != 0) return status;

  // The highest format number for each kind, indexed by kind; the check relies on the numeric
  // order of the format constants.
  static const int maxFormat[3] = {SOUND_GSM, SOUND_MULAW, SOUND_LINEAR8};
  if (outKind < 0 || outKind > 2) return ERR_fileID;
  if (outFormat < 0 || outFormat > maxFormat[outKind]) return ERR_compID;
  m_out = SoundDescription();
  m_out.kind = outKind;
  m_out.format = outFormat;
  m_out.rate = outRate;
  m_out.dataOffset = outKind == SOUND_ORV ? 20 : outKind == SOUND_SND ? 24 : 44;
  m_out.unitBytes = SoundUnitBytes(outFormat);

  const int toClass = RateClassOf(outRate);
  // RateClassOf also accepts nearby rates, such as 8100 for the 8000 class, so the comparison
  // insists on an exact class rate for the output.
  if (toClass < 0 || RateOfClass(toClass) != outRate || !SoundRateAllowed(outKind, outFormat, outRate))
    return ERR_Sfconv;
  // The input rate need only fall into a class: 11000 Hz is converted as if it were 11025.
  const int fromClass = RateClassOf(m_in.rate);
  if (!m_rate.Init(fromClass, toClass)) return ERR_Sfconv;

  if (m_in.format == SOUND_GSM || m_out.format == SOUND_GSM) {
    m_gsm = std::make_unique<CGsmBlockCodec>();
    if (!m_gsm->IsValid()) return ERR_compID;
  }
  m_inputLeft = m_in.dataLength;
  // In this kind the largest length stands for an unknown one, so reading goes on to the end of
  // the file.
  if (m_in.kind == SOUND_SND && m_in.dataLength == UINT32_MAX) m_inputLeft = UINT64_MAX;

  // An estimate; Finish writes the real length.
  const uint64_t inUnits = m_inputLeft == UINT64_MAX ? 0 : m_inputLeft / static_cast<uint64_t>(m_in.unitBytes);
  const uint64_t inSamples = m_in.format == SOUND_GSM ? inUnits * kGsmBlockSamples : inUnits;
  uint64_t estimate = inSamples * outRate / std::max<uint32_t>(RateOfClass(fromClass), 1);
  estimate = m_out.format == SOUND_GSM ? estimate / kGsmBlockSamples * kGsmBlockBytes
                                       : estimate * static_cast<uint64_t>(m_out.unitBytes);
  // Staying 36 below the 32-bit limit leaves room for a RIFF size field, which counts 36 header
  // bytes besides the data of a 44-byte header.
  m_out.dataLength = static_cast<uint32_t>(std::min<uint64_t>(estimate, UINT32_MAX - 36));
  if (WriteSoundHeader(output, m_out) != 0) return ERR_FileWrite;
  return 0;
}

// Returns the number of samples decoded, at most 320. A short read or a used-up data length sets
// m_inputDone, and later calls return 0 without touching the file.
size_t CSoundConverter::ReadBlock(int16_t* samples) {
  if (m_inputDone) return 0;
  uint8_t bytes[kBlockSamples * 2];
  size_t want = m_in.format == SOUND_GSM ? kGsmBlockBytes
                                          : kBlockSamples * static_cast<size_t>(m_in.unitBytes);
  want = static_cast<size_t>(std::min<uint64_t>(want, m_inputLeft));
  size_t got = want ? std::fread(bytes, 1, want, m_input) : 0;
  m_inputLeft -= got;
  if (got < want || m_inputLeft == 0) m_inputDone = true;
  switch (m_in.format) {
    case SOUND_LINEAR16: {
      // An odd last byte is half a sample and is dropped.
      size_t n = got / 2;
      for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = bytes + 2 * i;
        uint16_t v = m_in.kind == SOUND_SND ? static_cast<uint16_t>((p[0] << 8) | p[1])
                                            : static_cast<uint16_t>(p[0] | (p[1] << 8));
        samples[i] = static_cast<int16_t>(v);
      }
      return n;
    }
    case SOUND_LINEAR8:
      for (size_t i = 0; i < got; ++i) {
        // Eight-bit WAVE samples are unsigned around 128, the other kinds signed: byte 0xFF is 127
        // in a WAVE and -1 elsewhere.
        int v = m_in.kind == SOUND_WAVE ? bytes[i] - 128 : static_cast<int8_t>(bytes[i]);
        samples[i] = static_cast<int16_t>(v * 256);
      }
      return got;
    case SOUND_MULAW:
      for (size_t i = 0; i < got; ++i) samples[i] = MuLawToLinear(bytes[i]);
      return got;
    default:  // GSM: only whole blocks
      if (got < static_cast<size_t>(kGsmBlockBytes)) {
        m_inputDone = true;
        return 0;
      }
      // The result can be ignored, since a frame that fails is already silence and the timing is
      // kept.
      m_gsm->Decode(bytes, samples);
      return kGsmBlockSamples;
  }
}

// Returns the bytes written. After a failed write it returns 0 and writes nothing more, so callers
// learn of the failure from m_writeFailed, not from the count.
long CSoundConverter::WriteSamples(const int16_t* samples, size_t count) {
  if (m_writeFailed) return 0;
  std::vector<uint8_t> bytes;
  if (m_out.format == SOUND_GSM) {
    long written = 0;
    for (size_t at = 0; at < count; at += kGsmBlockSamples) {
      int16_t block[kGsmBlockSamples] = {};  // a short last block is padded with silence
      std::memcpy(block, samples + at, std::min<size_t>(kGsmBlockSamples, count - at) * sizeof(int16_t));
      uint8_t frame[kGsmBlockBytes];
      m_gsm->Encode(block, frame);
      if (std::fwrite(frame, 1, kGsmBlockBytes, m_output) != static_cast<size_t>(kGsmBlockBytes)) {
        m_writeFailed = true;
        break;
      }
      written += kGsmBlockBytes;
    }
    m_written += static_cast<uint64_t>(written);
    return written;
  }
  bytes.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    const int16_t s = samples[i];
    switch (m_out.format) {
      case SOUND_LINEAR16:
        if (m_out.kind == SOUND_SND) {
          bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
          bytes.push_back(static_cast<uint8_t>(s));
        } else {
          bytes.push_back(static_cast<uint8_t>(s));
          bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
        }
        break;
      case SOUND_LINEAR8: {
        int top = s >> 8;
        bytes.push_back(static_cast<uint8_t>(m_out.kind == SOUND_WAVE ? top + 128 : top));
        break;
      }
      default:
        bytes.push_back(LinearToMuLaw(s));
        break;
    }
  }
  size_t put = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), m_output);
  if (put != bytes.size()) m_writeFailed = true;
  m_written += put;
  return static_cast<long>(put);
}

// Returns the bytes written, or -1 once input and waiting samples are used up. A 0 is not the end:
// from 48000 to 8000 Hz a block of 320 samples yields only about 53, so several steps pass before
// a unit is full.
long CSoundConverter::Step() {
  int16_t block[kBlockSamples];
  const size_t n = ReadBlock(block);
  if (n == 0 && m_inputDone && m_waiting.empty()) return -1;
  m_rate.Convert(block, n, m_waiting);
  const size_t unit = kBlockSamples;
  // Only whole units leave while input remains, because WriteSamples pads a short GSM block with
  // silence, which would put gaps inside the sound. The remainder goes out after the last input.
  size_t ready = m_inputDone ? m_waiting.size() : m_waiting.size() / unit * unit;
  long written = ready ? WriteSamples(m_waiting.data(), ready) : 0;
  m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(ready));
  return written;
}

// Writes the header again from offset 0, so the output must be seekable and its header must start
// there. Samples still in m_waiting are not written.
bool CSoundConverter::Finish() {
  SoundDescription header = m_out;
  header.dataLength = static_cast<uint32_t>(std::min<uint64_t>(m_written, UINT32_MAX - 36));
  if (std::fseek(m_output, 0, SEEK_SET) != 0) return false;
  if (WriteSoundHeader(m_output, header) != 0) return false;
  if (std::fseek(m_output, 0, SEEK_END) != 0) return false;
  return std::fflush(m_output) == 0;
}

// Returns 1 for success and 0 for failure, the reverse of Open's status.
int ConvertSoundToWave(FILE* input, FILE* output) {
  if (!input || !output) return 0;
  CSoundConverter converter;
  if (converter.Open(input, output, SOUND_WAVE, SOUND_LINEAR16, 11025) != 0) return 0;
  while (converter.Step() >= 0) {
    if (converter.HasWriteFailed()) break;
  }
  // Finish runs even after a failed write, to give the header the length that was written; the
  // result is still 0 then.
  const bool finished = converter.Finish();
  return finished && !converter.HasWriteFailed() ? 1 : 0;
}
