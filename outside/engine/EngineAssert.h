#pragma once
// Checks of the invariants the design notes state (who holds which mutex,
// who owns a buffer). On in debug and test builds (KORV_ENGINE_ASSERTS, set
// by the engine's CMakeLists outside Release builds); a failed check stops
// the process with the condition and its place.
#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(KORV_ENGINE_ASSERTS)
#define ENGINE_ASSERT(cond)                                                                 \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      std::fprintf(stderr, "engine invariant failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)
#else
#define ENGINE_ASSERT(cond) \
  do {                      \
  } while (0)
#endif
