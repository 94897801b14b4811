// The application entry's fuzz target (libFuzzer): each input read as an
// entry file, and its command line written back and split again. An input
// whose reading outgrows its size, or whose command words do not come back
// whole, aborts with what happened.
#include "DesktopEntryFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedDesktopEntry(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "application entry: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
