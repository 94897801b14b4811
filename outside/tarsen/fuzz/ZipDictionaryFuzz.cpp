// The postal-code dictionary's fuzz target (libFuzzer): each input opened
// as a dictionary file and, when taken, asked for codes and addresses. An
// input whose lookups outgrow the file's size aborts with what they did;
// libFuzzer's own limits catch a run that is long or large without
// counting it.
#include "ZipDictionaryFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedZipDictionary(data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "postal dictionary: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
