#include "DragTempFiles.h"

#include "DocFileName.h"
#include "PIMDropSource.h"
#include "TempFiles.h"

#include <cerrno>

CDragTempFiles::~CDragTempFiles() { RemoveAll(); }

void CDragTempFiles::Add(const std::string& path) {
  if (path.empty()) return;
  m_paths.push_back(path);
  m_made.push_back(FileIdentityAt(path));
}

void CDragTempFiles::Add(const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (DocFileName::IsSafeBaseName(name)) Add(DocFileName::Join(folder, name));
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
  keeper.m_made.insert(keeper.m_made.end(), m_made.begin(), m_made.end());
  m_paths.clear();
  m_made.clear();
}

void CDragTempFiles::Keep() {
  m_paths.clear();
  m_made.clear();
}

bool CDragTempFiles::RemoveAll() {
  bool ok = true;
  for (size_t i = 0; i < m_paths.size(); ++i) {
    // A file this suite holds (TempFiles.h) is let go with its name. One
    // that was not there to look at when added is no file the drag made.
    if (!m_made[i]) continue;
    if (!TempFiles::Remove(m_paths[i], &*m_made[i]) && errno != ENOENT) ok = false;
  }
  m_paths.clear();
  m_made.clear();
  return ok;
}
