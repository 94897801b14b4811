// The partner password as the per-database settings keep it: "SetData",
// 20 hexadecimal digits, and "SetCode", up to 10 characters. The ten bytes
// of SetData are combined by exclusive or with SetCode right-aligned in ten
// positions, then with the last ten characters of the engine's machine
// identity (16 characters, not all '0'); every nonzero byte is rotated right
// by one bit and its top bit inverted; the password is the nonzero bytes in
// order. Anything out of form gives an empty password.
#include "HexDigit.h"
#include "LoginLine.h"

#include <cstdint>

std::string UnscramblePartnerPasswd(const std::string& setData, const std::string& setCode,
                                    const std::string& machineId) {
  if (setData.size() != 20 || setCode.empty() || setCode.size() > 10) return {};
  if (machineId.size() != 16 || machineId == std::string(16, '0')) return {};
  uint8_t bytes[10];
  for (int i = 0; i < 10; ++i) {
    const int hi = HexDigitValue(setData[2 * i]), lo = HexDigitValue(setData[2 * i + 1]);
    if (hi < 0 || lo < 0) return {};
    bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  const size_t pad = 10 - setCode.size();
  for (size_t i = 0; i < setCode.size(); ++i) bytes[pad + i] ^= static_cast<uint8_t>(setCode[i]);
  for (int i = 0; i < 10; ++i) bytes[i] ^= static_cast<uint8_t>(machineId[6 + i]);
  std::string out;
  for (uint8_t b : bytes) {
    if (b != 0) b = static_cast<uint8_t>(((b >> 1) | (b << 7)) ^ 0x80);
    if (b != 0) out += static_cast<char>(b);
  }
  return out;
}
