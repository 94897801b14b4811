#pragma once
// Holds on folders for runs that empty a folder and fill it again over many
// writes (a search's result box): while one run holds the folder, another
// run of the same kind, in this process or another, is refused at once
// instead of emptying what the first has stored so far. A hold guards no
// write by itself: the runs that would mix ask for it before they begin.
//
// Form. Each database has one hold file beside it, "KRVnnnnnnnnnn.hold"
// (made 0600 when missing, never a link followed); a hold of folder f is an
// open-file-description lock (F_OFD_SETLK) on byte f of that file, taken
// through a descriptor of the hold's own. Such locks stand between two
// descriptors of one process as between processes, so two engine instances
// of one suite meet as two suites do; the kernel lets go of a hold when its
// descriptor closes, however the process ends. Descriptors are close-on-exec;
// a child forked while a hold is held shares it until the child ends.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CFolderHolds {
 public:
  CFolderHolds() = default;
  ~CFolderHolds();
  CFolderHolds(const CFolderHolds&) = delete;
  CFolderHolds& operator=(const CFolderHolds&) = delete;

  // Takes the hold of folder of db, whose hold file is path. ENG_OK;
  // ENGERR_BUSY when another holder has it (this set's own earlier hold of
  // it too); ENGERR_IO when the hold file cannot be made or locked.
  int32_t Take(int32_t db, int32_t folder, const std::string& path);
  // Lets go of it; ENGERR_BADARG when this set does not hold it.
  int32_t Release(int32_t db, int32_t folder);

 private:
  std::map<std::pair<int32_t, int32_t>, int> m_held;  // (db, folder) -> descriptor
};
