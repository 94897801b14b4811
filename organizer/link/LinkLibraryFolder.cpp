/*
 * Finds the folder this code was loaded from by asking the loader about the address of one of its
 * own functions, and opens libraries by full path; a folder set for a test comes first.
 */
#include "LinkLibraryFolder.h"

#include <dlfcn.h>

std::string AbsoluteFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return path.empty() || path[0] != '/' || slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {
std::string& FolderForTest() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetSuiteLibraryFolderForTest(const std::string& folder) { FolderForTest() = folder; }

std::string SuiteLibraryFolder() {
  if (!FolderForTest().empty()) return FolderForTest();
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&AbsoluteFolderOf), &info) || !info.dli_fname) return {};
  return AbsoluteFolderOf(info.dli_fname);
}

void* OpenLibraryIn(const std::string& folder, const std::string& file) {
  // A slash in file is refused, so a name like "../x.so" cannot leave folder.
  if (folder.empty() || folder[0] != '/' || file.empty() || file.find('/') != std::string::npos) return nullptr;
  const std::string path = folder.back() == '/' ? folder + file : folder + "/" + file;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
