// The alarm sound's fuzz target (libFuzzer): each input is the file
// "alarm.wav", its header read as the player's check reads it. An input
// whose verdict breaks the oracle aborts with what broke.
#include "WaveFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedWaveHeader(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "alarm sound: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
