// The launcher's list files' fuzz target (libFuzzer): each input read as
// APPDATA.DAT and DELDATA.DAT, and the list written and read back. An input
// whose reading outgrows its size, or whose list does not come back whole,
// aborts with what happened.
#include "AppListFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedAppList(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "launcher list: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
