#pragma once
// Folder (bag) ids. File boxes and cabinets get ids from the engine; the
// system folders have these fixed ones.
#include <cstdint>

inline constexpr int32_t FUKURO_PLAN = 0x3000;
inline constexpr int32_t FUKURO_DETAILPLAN = 0x3001;
inline constexpr int32_t FUKURO_MILESTONE = 0x3002;
inline constexpr int32_t FUKURO_SCHEDULE = 0x3003;        // references to all schedules
inline constexpr int32_t FUKURO_PERIODSCHEDULE = 0x3004;
inline constexpr int32_t FUKURO_DAYSCHEDULE = 0x3005;
inline constexpr int32_t FUKURO_DAYREMARK = 0x3006;
inline constexpr int32_t FUKURO_CALENDAREXTRA = 0x3007;
inline constexpr int32_t FUKURO_ANNIVERSARY = 0x3008;
inline constexpr int32_t FUKURO_ADDRESSBOOK = 0x3009;     // references to the address records
inline constexpr int32_t FUKURO_ADDRESS = 0x300A;
inline constexpr int32_t FUKURO_MEMO = 0x300B;
inline constexpr int32_t FUKURO_ACTION = 0x300C;
inline constexpr int32_t FUKURO_DOCUMENT = 0x300D;
inline constexpr int32_t FUKURO_BOARD = 0x300E;
inline constexpr int32_t FUKURO_SEARCHWORK = 0x300F;
inline constexpr int32_t FUKURO_SEARCHRESULT = 0x3010;
inline constexpr int32_t FUKURO_CABINETLIST = 0x3011;
inline constexpr int32_t FUKURO_DEFAULTCABINET = 0x3012;
inline constexpr int32_t FUKURO_KEEPCABINET = 0x3013;
inline constexpr int32_t FUKURO_PREFERENCE = 0x3014;
inline constexpr int32_t FUKURO_ALARM = 0x3016;           // references to schedules whose alarm is on
inline constexpr int32_t FUKURO_RECEIVE = 0x3018;

// The folder where records of a kind are stored, 0 for a kind that has none
// (holidays, anniversaries, the board, preferences, documents among them).
int32_t StorageFukuroOf(uint16_t kind);
