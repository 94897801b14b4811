/*
 * Holds one POSIX shared memory object mapped at a time, writable for its creator and read-only
 * for a reader. Create and Open both release the former mapping first, so a failed call leaves
 * nothing mapped. The descriptor is closed straight after mmap, because the mapping lives on
 * without it. Only Create stores the system name, and that is what makes Release remove it.
 */
#include "SharedBlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::string CSharedBlock::SystemName(const std::string& name) {
  return "/korv" + std::to_string(geteuid()) + "." + name;
}

bool CSharedBlock::Create(const std::string& name, size_t size) {
  Release();
  if (size == 0) return false;
  const std::string sys = SystemName(name);
  int fd = shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 && errno == EEXIST) {
    shm_unlink(sys.c_str());
    fd = shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  }
  if (fd < 0) return false;
  // A new object has length zero and must be given its size before it is mapped. From here on,
  // each failure also removes the name.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    shm_unlink(sys.c_str());
    return false;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (view == MAP_FAILED) {
    shm_unlink(sys.c_str());
    return false;
  }
  m_view = view;
  m_size = size;
  m_createdName = sys;
  return true;
}

bool CSharedBlock::Open(const std::string& name) {
  Release();
  const int fd = shm_open(SystemName(name).c_str(), O_RDONLY | O_NOFOLLOW, 0);
  if (fd < 0) return false;
  struct stat st {};
  // The mask covers the group and other bits: 0600 passes, 0640 leaves 040 and is refused. An
  // empty object is refused too, as mmap cannot map zero bytes.
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0 || st.st_size <= 0) {
    close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(st.st_size);
  void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (view == MAP_FAILED) return false;
  m_view = view;
  m_size = size;
  return true;
}

void CSharedBlock::Release() {
  if (m_view) munmap(m_view, m_size);
  if (!m_createdName.empty()) shm_unlink(m_createdName.c_str());
  m_view = nullptr;
  m_size = 0;
  m_createdName.clear();
}

bool CSharedBlock::ReadBlock(std::vector<unsigned char>& out, size_t capacity) const {
  out.clear();
  if (!m_view || m_size < 4) return false;
  const unsigned char* p = Data();
  const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | size_t(p[3]);
  // The size test above keeps m_size - 4 from wrapping; a 100-byte mapping allows a length of at
  // most 96. On failure out stays empty.
  if (length > m_size - 4 || length > capacity) return false;
  out.assign(p + 4, p + 4 + length);
  return true;
}
