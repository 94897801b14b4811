// The shortcut file's fuzz target (libFuzzer): each input read as a
// shortcut, and its target written back and read again. An input whose
// verdict breaks the oracle aborts with what broke.
#include "ShellLinkFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedShellLink(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "shortcut: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
