#pragma once
// What a suite killed in the middle of its work leaves behind: another
// process makes a file as the suite makes it (a work file, recorded and
// locked: WorkFiles.h), and is killed before it is done, so that its locks
// go with it and its files and their records stay.
#include "ChildProcess.h"
#include "WorkFiles.h"

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace korvtest {

// make runs in the killed process and gives the path of what it made
// (empty when it made nothing); the path, once that process is gone.
inline std::string LeftByAKilledSuite(const std::function<std::string()>& make) {
  int told[2];
  if (::pipe(told) != 0) return {};
  std::string made;
  {
    CChildProcess child([&](CChildProcess&) {
      ::close(told[0]);
      const std::string path = make();
      if (::write(told[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) return false;
      ::raise(SIGKILL);
      return false;
    });
    ::close(told[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) made.append(buffer, static_cast<size_t>(n));
  }
  ::close(told[0]);
  return made;
}

// A work file of pattern (WorkFiles::Make) holding bytes, left by a killed
// suite; its path.
inline std::string WorkFileLeftByAKilledSuite(const std::string& pattern, int suffixLength, std::string_view bytes) {
  return LeftByAKilledSuite([&] {
    std::string path = pattern;
    const int fd = WorkFiles::Make(path, suffixLength);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return std::string();
    return path;
  });
}

}  // namespace korvtest
