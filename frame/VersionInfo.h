#pragma once
// The version record that GetVersionInfo fills. The kit owns the record
// (_VERSIONINF in KitTypes.h: kind, major, minor, build high, build low); the
// frame only needs its shape, so it takes the header alone and does not link
// the kit.
#if __has_include("KitTypes.h")
#include "KitTypes.h"
#else
#include <cstdint>
struct _VERSIONINF {
  int32_t kind = 0;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t buildHigh = 0;
  int32_t buildLow = 0;
};
inline constexpr int32_t VERSIONKIND_MODULE = 2;
#endif
