#pragma once
// Record kinds (tip flags). The kind AND 0xF00 names its group.
#include <cstdint>

inline constexpr uint16_t TIPFLAG_PLAN = 0x101;
inline constexpr uint16_t TIPFLAG_MILESTONE = 0x102;
inline constexpr uint16_t TIPFLAG_DETAILPLAN = 0x103;
inline constexpr uint16_t TIPFLAG_DAYSCHEDULE = 0x201;
inline constexpr uint16_t TIPFLAG_PERIODSCHEDULE = 0x202;
inline constexpr uint16_t TIPFLAG_HOLIDAY = 0x203;
inline constexpr uint16_t TIPFLAG_ANNIVERSARY = 0x204;
inline constexpr uint16_t TIPFLAG_ACTION = 0x300;
inline constexpr uint16_t TIPFLAG_ADDRESS = 0x401;  // 0x401 to 0x404 share one schema
inline constexpr uint16_t TIPFLAG_ADDRESS_LAST = 0x404;
inline constexpr uint16_t TIPFLAG_MEMO = 0x501;  // 0x501 to 0x506 share one schema
inline constexpr uint16_t TIPFLAG_MEMO_LAST = 0x506;
inline constexpr uint16_t TIPFLAG_BOARD = 0x800;
inline constexpr uint16_t TIPFLAG_PREFERENCE = 0x900;
inline constexpr uint16_t TIPFLAG_DOCUMENT = 0xF00;

inline constexpr uint16_t TIPFLAG_GROUPMASK = 0xF00;
