#pragma once
// The files a source wrote for one drag (a suite CSV file, copies of
// documents), held for the drag's length: when the drag is cancelled or
// refused they are removed at once; when a target took the drag they stay,
// since the target reads them after the drag returns, and a keeper (a
// longer-lived list, such as a module's, removed when the module goes)
// takes them over. A file is removed only while it is still the one the
// drag made: a target may move a file away, and the name may hold another
// suite's or the user's file by the time the keeper goes.
#include "FileIdentity.h"

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

class CDragTempFiles {
 public:
  CDragTempFiles() = default;
  ~CDragTempFiles();
  CDragTempFiles(const CDragTempFiles&) = delete;
  CDragTempFiles& operator=(const CDragTempFiles&) = delete;

  // A file of the drag, as its full local path, made whole already.
  void Add(const std::string& path);
  // Each name in folder (the names that GetTipsFromCopyFile placed).
  void Add(const std::string& folder, const std::vector<std::string>& names);
  // After the drag: DRAGDROP_S_CANCEL removes the files now, anything else
  // keeps them, in keeper's list when one is given.
  void Finish(int32_t dragResult, CDragTempFiles* keeper = nullptr);
  void Keep();
  // Moves every file held into keeper's list.
  void HandTo(CDragTempFiles& keeper);
  // Removes every file still held; false when one could not be removed.
  bool RemoveAll();
  const std::vector<std::string>& Paths() const { return m_paths; }

 private:
  std::vector<std::string> m_paths;
  std::vector<std::optional<CFileIdentity>> m_made;  // each path's file as it was added
};
