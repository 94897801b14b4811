#pragma once
// Writes all of bytes to fd, going on after a short write or an interrupted
// one. False, with errno set, when the file takes no more (a write that
// takes nothing is taken for a full disk: ENOSPC).
#include <cerrno>
#include <string_view>

#include <unistd.h>

inline bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
