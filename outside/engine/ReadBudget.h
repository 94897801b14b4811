#pragma once
// How much one filtered read may do before it answers "not yet"
// (ENG_NOTYET, EngineStatus.h) with its place kept: at most records
// records looked at, for at most milliseconds; 0 leaves that side unbounded.
// A caller on the user's thread reads with a budget and gives its event loop
// a turn between the reads.
#include <cstdint>

struct CReadBudget {
  int32_t records = 0;
  int32_t milliseconds = 0;
};
