#pragma once
// Converts one sound file into another: reads .orv, .snd or WAVE input of one
// channel (SoundFile.h), widens its samples to 16 bits, converts the rate
// between classes (RateConverter.h) and writes the output kind, format and
// rate asked for. Open reads the input header, checks the output, sets up the
// rate converter and writes the output header with an estimated length; each
// step converts one block (320 samples, or one 65-byte GSM block); finishing
// writes the header again with the real data length.
// Each conversion owns its GSM coder state, so conversions may run side by
// side.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "RateConverter.h"
#include "SoundFile.h"

class CGsmBlockCodec;

class CSoundConverter {
 public:
  CSoundConverter();
  ~CSoundConverter();

  // 0 or a SoundError.
  int Open(FILE* input, FILE* output, int outKind, int outFormat, uint32_t outRate);
  // Bytes written by this step, or -1 when the input is done and nothing waits.
  long Step();
  // Rewrites the output header with the real data length; false on failure.
  bool Finish();

  const SoundDescription& GetInput() const { return m_in; }
  const SoundDescription& GetOutput() const { return m_out; }
  bool HasWriteFailed() const { return m_writeFailed; }

 private:
  size_t ReadBlock(int16_t* samples);
  long WriteSamples(const int16_t* samples, size_t count);

  FILE* m_input = nullptr;
  FILE* m_output = nullptr;
  SoundDescription m_in;
  SoundDescription m_out;
  uint64_t m_inputLeft = 0;  // data bytes not yet read
  bool m_inputDone = false;
  bool m_writeFailed = false;
  uint64_t m_written = 0;
  CRateConverter m_rate;
  std::unique_ptr<CGsmBlockCodec> m_gsm;
  std::vector<int16_t> m_waiting;
};

// Converts an organizer sound (.orv, .snd or WAVE) into a WAVE file of 16-bit
// samples at 11,025 Hz. 1 when the conversion ran to the end and the header
// was rewritten; 0 when it could not be opened or a write failed (the caller
// then deletes the output). The caller opens and closes both streams.
int ConvertSoundToWave(FILE* input, FILE* output);
