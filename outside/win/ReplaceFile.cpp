/*
 * Replaces a file's content in one call.
 */
#include "ReplaceFile.h"

#include "ReplacingFile.h"

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  CReplacingFile file(path, 0600);
  // Stops at the first failure; the destructor cleans up.
  return file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}
