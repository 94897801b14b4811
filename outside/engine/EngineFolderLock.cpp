#include "EngineFolderLock.h"

#include "DataRoot.h"
#include "EngineLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CEngineFolderLock::CEngineFolderLock() {
  const std::string folder = EngineFolder();
  if (!MakeFolders(folder)) return;
  const std::string path = folder + "/first-start.lock";
  m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0) {
    qCWarning(lcEngine) << "cannot make" << path.c_str();
    return;
  }
  int rc;
  do {
    rc = ::flock(m_fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

CEngineFolderLock::~CEngineFolderLock() {
  if (m_fd >= 0) ::close(m_fd);
}
