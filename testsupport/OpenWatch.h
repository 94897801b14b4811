#pragma once
// Whether anything in the process (or any other) opened or read a file
// while the watch stood: proof that a path shown somewhere was not followed
// (a picture named in a file name that looks like markup).
#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace korvtest {

class COpenWatch {
 public:
  explicit COpenWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    m_watching = m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS) >= 0;
  }
  ~COpenWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  COpenWatch(const COpenWatch&) = delete;
  COpenWatch& operator=(const COpenWatch&) = delete;

  // False when the file could not be watched (the test cannot tell).
  bool Watching() const { return m_watching; }
  // Whether it was opened or read since the watch began or was last asked.
  bool Opened() const {
    char events[4096];
    return ::read(m_fd, events, sizeof events) > 0;
  }

 private:
  int m_fd;
  bool m_watching = false;
};

}  // namespace korvtest
