// A backup family's fuzz target (libFuzzer): each input through the
// family's restore check and its backup side (BackupFamilyFeed.h); the
// family is the one the build names (KORV_BACKUP_FAMILY). An input that
// breaks a rule aborts with the rule it broke.
#include "BackupFamilyFeed.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string verdict = FeedBackupFamily(EBackupFamily::KORV_BACKUP_FAMILY, data, size);
  if (!verdict.empty()) {
    std::fprintf(stderr, "backup family: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
