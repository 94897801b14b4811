#include "RateConverter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kClasses[kRateClassCount] = {8000, 9600, 11025, 16000, 18900, 22050,
                                                 24000, 32000, 37800, 44100, 48000};
constexpr int kRateFilterCount = 10;

struct RateFilter {
  int32_t b[7];
  int32_t a[7];  // a[0] is 4096
};

struct RateEntry {
  int factor;
  int filter;
};

// Butterworth low-passes (bilinear), quantized with the numerator corrected
// so that the DC gain is exactly 1; the low cutoffs use lower orders, whose
// quantized coefficients stay stable. The pair table picks, for each pair of
// classes, the smallest factor that puts the stream at twice the output rate
// or more (at most 6) and the filter whose cutoff lies below both rates.
const RateFilter kFilters[kRateFilterCount] = {
    {{74, 443, 1106, 1473, 1106, 443, 74}, {4096, -2431, 3724, -1206, 610, -84, 10}},  // cutoff 0.45 of the stream band, order 6
    {{42, 253, 634, 846, 634, 253, 42}, {4096, -4864, 5346, -2762, 1079, -212, 21}},  // cutoff 0.4 of the stream band, order 6
    {{22, 134, 335, 448, 335, 134, 22}, {4096, -7303, 8069, -5034, 2000, -442, 44}},  // cutoff 0.35 of the stream band, order 6
    {{11, 64, 159, 209, 159, 64, 11}, {4096, -9747, 11921, -8418, 3596, -860, 89}},  // cutoff 0.3 of the stream band, order 6
    {{5, 31, 79, 105, 79, 31, 5}, {4096, -11709, 15842, -12218, 5588, -1419, 155}},  // cutoff 0.26 of the stream band, order 6
    {{27, 109, 165, 109, 27, 0, 0}, {4096, -9047, 8471, -3727, 644, 0, 0}},  // cutoff 0.22 of the stream band, order 4
    {{253, 508, 253, 0, 0, 0, 0}, {4096, -4848, 1766, 0, 0, 0, 0}},  // cutoff 0.19 of the stream band, order 2
    {{189, 377, 189, 0, 0, 0, 0}, {4096, -5355, 2014, 0, 0, 0, 0}},  // cutoff 0.16 of the stream band, order 2
    {{132, 262, 132, 0, 0, 0, 0}, {4096, -5870, 2300, 0, 0, 0, 0}},  // cutoff 0.13 of the stream band, order 2
    {{82, 165, 82, 0, 0, 0, 0}, {4096, -6394, 2627, 0, 0, 0, 0}},  // cutoff 0.1 of the stream band, order 2
};

const RateEntry kEntries[] = {
    {3, 3},
    {4, 5},
    {6, 8},
    {2, 2},
    {2, 3},
    {2, 1},
    {1, 0},
    {2, 4},
    {1, 1},
    {2, 5},
    {1, 3},
    {1, 2},
    {1, 5},
    {1, 4},
    {1, 6},
    {1, 7},
    {1, 8},
};

const signed char kPairs[kRateClassCount][kRateClassCount] = {
    {-1,  0,  0,  1,  2,  2,  2,  2,  2,  2,  2},
    { 3, -1,  0,  1,  1,  2,  2,  2,  2,  2,  2},
    { 4,  5, -1,  0,  1,  1,  2,  2,  2,  2,  2},
    { 6,  7,  4, -1,  0,  0,  0,  1,  2,  2,  2},
    { 8,  9,  7,  5, -1,  0,  0,  1,  1,  2,  2},
    {10,  8,  6,  4,  5, -1,  0,  0,  1,  1,  2},
    {10, 11,  8,  4,  3,  5, -1,  0,  1,  1,  1},
    {12, 13, 10,  6,  7,  4,  3, -1,  0,  0,  0},
    {14, 12, 13,  8,  6,  7,  4,  5, -1,  0,  0},
    {15, 14, 12, 10,  8,  6,  9,  4,  5, -1,  0},
    {16, 14, 14, 10, 11,  8,  6,  4,  3,  5, -1},
};

}  // namespace

int RateClassOf(uint32_t rate) {
  for (int c = 0; c < kRateClassCount; ++c)
    if (rate <= kClasses[c] + kClasses[c] / 16) return c;
  return -1;
}

uint32_t RateOfClass(int rateClass) {
  return rateClass >= 0 && rateClass < kRateClassCount ? kClasses[rateClass] : 0;
}

bool CRateConverter::Init(int fromClass, int toClass) {
  if (fromClass < 0 || fromClass >= kRateClassCount || toClass < 0 || toClass >= kRateClassCount) return false;
  *this = CRateConverter();
  if (fromClass == toClass) return true;
  const RateEntry& e = kEntries[kPairs[fromClass][toClass]];
  m_passThrough = false;
  m_factor = e.factor;
  m_b = kFilters[e.filter].b;
  m_a = kFilters[e.filter].a;
  m_step = static_cast<uint32_t>((uint64_t{kClasses[fromClass]} * static_cast<uint64_t>(m_factor) << 15) /
                                 kClasses[toClass]);
  return true;
}

void CRateConverter::Push(int32_t x, std::vector<int16_t>& out) {
  std::memmove(m_x + 1, m_x, 6 * sizeof m_x[0]);
  m_x[0] = x;
  int64_t acc = 0;
  for (int k = 0; k < 7; ++k) acc += int64_t{m_b[k]} * m_x[k];
  for (int k = 1; k < 7; ++k) acc -= int64_t{m_a[k]} * m_y[k - 1];
  const int64_t y = (acc + 2048) >> 12;
  std::memmove(m_y + 1, m_y, 5 * sizeof m_y[0]);
  m_y[0] = y;
  const int32_t s = static_cast<int32_t>(std::clamp<int64_t>(y * m_factor, -32768, 32767));
  // Output positions between the last stream sample and this one.
  while (m_pos < (1u << 15)) {
    const int32_t w = static_cast<int32_t>(m_pos >> 1);  // 14-bit weight
    out.push_back(static_cast<int16_t>(m_last + (((s - m_last) * w) >> 14)));
    m_pos += m_step;
  }
  m_pos -= 1u << 15;
  m_last = s;
}

void CRateConverter::Convert(const int16_t* in, size_t count, std::vector<int16_t>& out) {
  if (m_passThrough) {
    out.insert(out.end(), in, in + count);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    Push(in[i], out);
    for (int z = 1; z < m_factor; ++z) Push(0, out);
  }
}
