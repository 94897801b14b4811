#pragma once
// Sample-rate conversion between the eleven rate classes (8,000 to 48,000
// Hz). A rate belongs to the first class c with rate <= c + c / 16; a rate
// above 51,000 Hz belongs to none. Converting from class f to class t: each
// input sample is followed by L - 1 zeros (L from the pair's entry: 1, 2, 3,
// 4 or 6), the stream passes the entry's recursive low-pass filter (seven
// feed-forward and seven feedback coefficients, 4096 = 1.0; the result scaled
// by L and saturated to 16 bits), and output samples are taken at a step of
// f x L / t stream samples (a position with 15 fractional bits) by linear
// interpolation with 14-bit weights. Position and last sample carry over
// between blocks. 8,000 to 11,025 Hz uses L = 3.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kRateClassCount = 11;

// The class index of a rate, -1 when none.
int RateClassOf(uint32_t rate);
// The rate of a class index.
uint32_t RateOfClass(int rateClass);

class CRateConverter {
 public:
  // false when either class is outside 0-10.
  bool Init(int fromClass, int toClass);
  int GetFactor() const { return m_factor; }
  // Appends the converted samples of a block to out.
  void Convert(const int16_t* in, size_t count, std::vector<int16_t>& out);

 private:
  void Push(int32_t streamSample, std::vector<int16_t>& out);

  bool m_passThrough = true;
  int m_factor = 1;
  const int32_t* m_b = nullptr;
  const int32_t* m_a = nullptr;
  int32_t m_x[7] = {};
  int64_t m_y[7] = {};
  uint32_t m_step = 0;  // stream samples per output sample, 15 fractional bits
  uint32_t m_pos = 0;   // position behind the last stream sample
  int32_t m_last = 0;
};
