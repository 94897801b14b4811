#include "InputFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> g_bytesRead{0};

// Reads fd to its end into *bytes (any container of bytes), refusing more
// than limit bytes; size is the size fstat gave, read first in one piece.
template <class Bytes>
InputFileStatus ReadToEnd(int fd, uint64_t size, size_t limit, Bytes* bytes) {
  bytes->clear();
  if (size > limit) return InputFileStatus::TooLarge;
  try {
    // One byte more than the file had: a file that grew is seen at once.
    bytes->resize(static_cast<size_t>(size) + 1);
    size_t have = 0;
    for (;;) {
      if (have == bytes->size()) {
        if (have > limit) {
          bytes->clear();
          return InputFileStatus::TooLarge;
        }
        bytes->resize(have + 65536 > limit + 1 ? limit + 1 : have + 65536);
      }
      const ssize_t got = ::pread(fd, bytes->data() + have, bytes->size() - have, static_cast<off_t>(have));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        bytes->clear();
        return InputFileStatus::Unreadable;
      }
      if (got == 0) break;
      g_bytesRead += static_cast<uint64_t>(got);
      have += static_cast<size_t>(got);
    }
    if (have > limit) {
      bytes->clear();
      return InputFileStatus::TooLarge;
    }
    bytes->resize(have);
    return InputFileStatus::Read;
  } catch (const std::bad_alloc&) {
    bytes->clear();
    return InputFileStatus::TooLarge;
  }
}

}  // namespace

CInputFile::~CInputFile() {
  if (m_fd >= 0) ::close(m_fd);
}

InputFileStatus CInputFile::Open(const std::string& path) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
  m_modified = 0;
  if (path.empty()) return InputFileStatus::Missing;
  // O_NONBLOCK: a FIFO opens at once (and is refused below) instead of
  // waiting for a writer; a regular file reads as always.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? InputFileStatus::Missing : InputFileStatus::Unreadable;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return InputFileStatus::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return InputFileStatus::NotAFile;
  }
  m_fd = fd;
  m_size = static_cast<uint64_t>(st.st_size);
  m_modified = static_cast<int64_t>(st.st_mtime);
  return InputFileStatus::Read;
}

bool CInputFile::ReadAt(uint64_t offset, void* out, size_t n) const {
  if (m_fd < 0) return false;
  auto* p = static_cast<unsigned char*>(out);
  size_t have = 0;
  while (have < n) {
    const ssize_t got = ::pread(m_fd, p + have, n - have, static_cast<off_t>(offset + have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    g_bytesRead += static_cast<uint64_t>(got);
    have += static_cast<size_t>(got);
  }
  return true;
}

uint64_t CInputFile::BytesRead() { return g_bytesRead; }

InputFileStatus CInputFile::ReadAll(size_t limit, std::string* bytes) const {
  if (m_fd < 0) return InputFileStatus::Unreadable;
  return ReadToEnd(m_fd, m_size, limit, bytes);
}

InputFileStatus CInputFile::ReadAll(size_t limit, std::vector<unsigned char>* bytes) const {
  if (m_fd < 0) return InputFileStatus::Unreadable;
  return ReadToEnd(m_fd, m_size, limit, bytes);
}

InputFileStatus ReadInputFile(const std::string& path, size_t limit, std::string* bytes) {
  bytes->clear();
  CInputFile file;
  const InputFileStatus opened = file.Open(path);
  if (opened != InputFileStatus::Read) return opened;
  return file.ReadAll(limit, bytes);
}
