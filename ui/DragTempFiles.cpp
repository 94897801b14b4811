#include "DragTempFiles.h"

#include "DocFileName.h"
#include "PIMDropSource.h"
#include "TempFiles.h"

#include <cerrno>

CDragTempFiles::~CDragTempFiles() { RemoveAll(); }

void CDragTempFiles::Add(const std::string& path) {
  if (!path.empty()) m_paths.push_back(path);
}

void CDragTempFiles::Add(const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (DocFileName::IsSafeBaseName(name)) m_paths.push_back(DocFileName::Join(folder, name));
  }
}

void CDragTempFiles::Finish(int32_t dragResult, CDragTempFiles* keeper) {
  if (dragResult == DRAGDROP_S_CANCEL) {
    RemoveAll();
  } else if (keeper) {
    HandTo(*keeper);
  } else {
    Keep();
  }
}

void CDragTempFiles::HandTo(CDragTempFiles& keeper) {
  if (&keeper == this) return;
  keeper.m_paths.insert(keeper.m_paths.end(), m_paths.begin(), m_paths.end());
  m_paths.clear();
}

bool CDragTempFiles::RemoveAll() {
  bool ok = true;
  for (const std::string& path : m_paths) {
    // A file this suite holds (TempFiles.h) is let go with its name.
    if (!TempFiles::Remove(path) && errno != ENOENT) ok = false;
  }
  m_paths.clear();
  return ok;
}
