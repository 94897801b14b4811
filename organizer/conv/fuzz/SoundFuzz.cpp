// The organizer sound's fuzz target (libFuzzer): each input converted to a
// WAVE file as the suite CSV reader converts a sound it stores. An input
// whose conversion breaks the oracle aborts with what broke.
#include "SoundFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedSound(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "organizer sound: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
