#pragma once
// Status codes of the database kit. Every database, folder and record
// operation answers a 32-bit status: 0 done, one of the kit's own codes
// below, or an engine status (EngineStatus.h) handed on unchanged. The
// values are part of the suite's contract: callers compare against them and
// show them in numbered error boxes.
#include <cstdint>

inline constexpr int32_t KIT_OK = 0;
inline constexpr int32_t KITERR_OTHERDB = 101;      // the cabinet buffer holds another database's record
inline constexpr int32_t KITERR_VERSION = 107;      // the engine gave no version
inline constexpr int32_t KITERR_NOTCOPYABLE = 301;  // the record kind has no storage folder
inline constexpr int32_t KITERR_CHANGED = 407;      // the stored record changed since it was read; nothing written
inline constexpr int32_t KITERR_UNHELDREAD = 408;   // a list not read under the batch its write is in; nothing written
inline constexpr int32_t KITERR_NOTOPENED = 701;    // a folder open failed; the caller does not close the folder
inline constexpr int32_t KITERR_BOARDFULL = 705;    // the board record already links 90 records
inline constexpr int32_t KITERR_NORECORD = 706;     // the folder holds no cabinet record
inline constexpr int32_t KITERR_FULL = 708;         // 40 cabinets or 100 file boxes already
inline constexpr int32_t KITERR_NOCABLIST = 710;    // the cabinet list is not loaded
inline constexpr int32_t KITERR_NOSORTCND = 901;    // no sort condition given
inline constexpr int32_t KITERR_MEMORY = 3002;      // memory, registry or version file failure
inline constexpr int32_t KITERR_BADARG = 3004;      // a mode, position or value out of range
inline constexpr int32_t KITERR_CANCELLED = 3006;   // the selection dialog was closed without a choice
