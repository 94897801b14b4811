// The plain CSV reader's fuzz target (libFuzzer): each input as a plain
// CSV file through the import's reading, its decoding and the export's
// writer (PlainCsvFeed.h says what is checked). An input that breaks the
// oracle aborts with what broke; libFuzzer's own limits (-timeout,
// -rss_limit_mb) catch a reading that runs long without counting it.
#include "PlainCsvFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedPlainCsv(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "plain CSV: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
