#pragma once
// A folder where no new file can be made, for as long as a CClosedFolder
// lives: its permissions close it for a user; for root, whom permissions do
// not bind, its immutable attribute does. Where neither closes it (a root
// without the right to set the attribute) Closed() is false, and the test
// skips. Header only.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace korvtest {

// Sets or clears the immutable attribute of a file or folder; false when
// the system refuses.
inline bool SetImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// Whether a new file can be made in folder (one is made and removed).
inline bool CanMakeFileIn(const std::string& folder) {
  const std::string probe = folder + "/probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

class CClosedFolder {
 public:
  // folder exists; it is opened again (0700) when this goes.
  explicit CClosedFolder(std::string folder) : m_folder(std::move(folder)) {
    ::chmod(m_folder.c_str(), 0500);
    m_permissionsBind = !CanMakeFileIn(m_folder);
    if (!m_permissionsBind) m_immutable = SetImmutable(m_folder, true);
    m_closed = !CanMakeFileIn(m_folder);
  }
  ~CClosedFolder() {
    if (m_immutable) SetImmutable(m_folder, false);
    ::chmod(m_folder.c_str(), 0700);
  }
  CClosedFolder(const CClosedFolder&) = delete;
  CClosedFolder& operator=(const CClosedFolder&) = delete;

  bool Closed() const { return m_closed; }
  // Whether its permissions close it (a user); else its attribute does (root).
  bool PermissionsBind() const { return m_permissionsBind; }

 private:
  std::string m_folder;
  bool m_permissionsBind = false;
  bool m_immutable = false;
  bool m_closed = false;
};

}  // namespace korvtest
