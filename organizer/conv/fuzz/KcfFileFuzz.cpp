// The suite CSV reader's fuzz target for a text registered from a file
// (the import): each input through
// FeedKcfText; an input that breaks the oracle aborts with what broke.
// libFuzzer's own limits (-timeout, -rss_limit_mb) catch a read that runs
// long or holds much without counting it.
#include "KcfFuzzProcess.h"
#include "KcfTextFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrepareKcfFuzzProcess(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedKcfText(data, size, EKcfDoor::File);
  if (!verdict.empty()) {
    std::fprintf(stderr, "suite CSV (file): %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
