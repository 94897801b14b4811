/*
 * Gives a run sole use of a folder by locking one byte of the database's hold file. The open
 * descriptor in m_held is the hold itself: closing it, in Release or in the destructor, frees the
 * byte.
 */
#include "FolderHolds.h"

#include "EngineStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CFolderHolds::~CFolderHolds() {
  for (const auto& [key, fd] : m_held) ::close(fd);
}

int32_t CFolderHolds::Take(int32_t db, int32_t folder, const std::string& path) {
  if (m_held.count({db, folder})) return ENGERR_BUSY;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return ENGERR_IO;
  struct flock byte {};
  byte.l_type = F_WRLCK;
  byte.l_whence = SEEK_SET;
  // Going through uint32_t keeps the offset from being negative: folder -1 would lock byte
  // 4294967295 where off_t has 64 bits.
  byte.l_start = static_cast<off_t>(static_cast<uint32_t>(folder));
  byte.l_len = 1;
  int rc = 0;
  while ((rc = ::fcntl(fd, F_OFD_SETLK, &byte)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int why = errno;
    ::close(fd);
    return why == EAGAIN || why == EACCES ? ENGERR_BUSY : ENGERR_IO;
  }
  m_held[{db, folder}] = fd;
  return ENG_OK;
}

int32_t CFolderHolds::Release(int32_t db, int32_t folder) {
  const auto it = m_held.find({db, folder});
  if (it == m_held.end()) return ENGERR_BADARG;
  ::close(it->second);
  m_held.erase(it);
  return ENG_OK;
}
