#pragma once
// Plain records that cross the kit's boundary as blocks of fixed size.
#include <cstdint>

// The database's user passwords: three zero-terminated strings of 32 bytes.
// The whole 96-byte block is handed to the engine, so a string after the
// first zero byte is never lost.
struct PASSWD_INF {
  char passwd[3][32] = {};
};
static_assert(sizeof(PASSWD_INF) == 96);

// The account record: 32 bytes that the kit hands on without reading them.
struct ACCOUNT {
  uint8_t data[32] = {};
};
static_assert(sizeof(ACCOUNT) == 32);

// A version record. Kinds: 2 a module's own version, 27 the engine control
// file, 28 the database kit, 31 the engine's library, 32 one database.
struct _VERSIONINF {
  int32_t kind = 0;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t buildHigh = 0;
  int32_t buildLow = 0;
};

inline constexpr int32_t VERSIONKIND_MODULE = 2;
inline constexpr int32_t VERSIONKIND_ENGINEFILE = 27;
inline constexpr int32_t VERSIONKIND_KIT = 28;
inline constexpr int32_t VERSIONKIND_ENGINELIB = 31;
inline constexpr int32_t VERSIONKIND_DATABASE = 32;
