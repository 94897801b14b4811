#include "RegistryWrite.h"

#include "WholeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <thread>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Registry {
namespace {

std::function<void(ReplaceStep)>& ReplaceHook() {
  static std::function<void(ReplaceStep)> hook;
  return hook;
}

void AtStep(ReplaceStep step) {
  if (ReplaceHook()) ReplaceHook()(step);
}

// Why the last write of this thread failed (LastWriteError): the system's
// error at the step that failed, kept as that step fails, before a clean-up
// call may change errno.
thread_local int t_lastError = 0;

// Keeps errno as the write's failure (its first: what follows a failure is
// its consequence) and answers false.
bool Failed() {
  if (t_lastError == 0) t_lastError = errno != 0 ? errno : EIO;
  return false;
}

// Creates a folder and the parents it lacks with mode 0700 (mkdir's mode is
// masked by the umask, which can only take bits away from 0700); true when
// the folder is there.
bool MakePrivateFolders(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return Failed();
  }
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST || Failed();
}

bool WriteAll(int fd, const std::string& bytes) { return WriteWhole(fd, bytes) || Failed(); }

// Copies bytes to a new file at path (0600), synced; false (and no file)
// when it cannot be made whole.
bool WriteNewCopy(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failed();
  const bool ok = WriteAll(fd, bytes) && (fsync(fd) == 0 || Failed());
  const bool closed = close(fd) == 0 || Failed();
  if (!closed || !ok) {
    unlink(path.c_str());
    return false;
  }
  return true;
}

std::chrono::milliseconds& LockWaitBound() {
  static std::chrono::milliseconds bound = kWriteLockWait;
  return bound;
}

// Who holds the lock: the lock file and the process the system lists as
// holding an flock on it (0 when it lists none or cannot be read).
struct CLockHolder {
  dev_t device = 0;
  ino_t inode = 0;
  pid_t pid = 0;
  bool operator==(const CLockHolder&) const = default;
};

// The process the system lists as holding an flock on the file (0 when it
// lists none or cannot be read). The list is read in pieces, and between
// them it may change (every program's database locks come and go): a line
// may then be passed over once, so a list that does not show a lock that
// is held is read again, a few times.
pid_t ListedHolder(const struct stat& st) {
  for (int pass = 0; pass < 8; ++pass) {
    FILE* locks = fopen("/proc/locks", "re");
    if (!locks) return 0;
    // Lines such as "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10952723 0 EOF";
    // a waiter's line ("1: -> FLOCK ...") does not match.
    char line[256];
    pid_t found = 0;
    while (found == 0 && fgets(line, sizeof line, locks)) {
      int pid = 0;
      unsigned devMajor = 0, devMinor = 0;
      unsigned long long inode = 0;
      if (sscanf(line, "%*d: FLOCK %*s %*s %d %x:%x:%llu", &pid, &devMajor, &devMinor, &inode) != 4) continue;
      if (inode == st.st_ino && devMajor == major(st.st_dev) && devMinor == minor(st.st_dev)) found = pid;
    }
    fclose(locks);
    if (found != 0) return found;
  }
  return 0;
}

CLockHolder HolderOf(int fd) {
  CLockHolder holder;
  struct stat st {};
  if (fstat(fd, &st) != 0) return holder;
  holder.device = st.st_dev;
  holder.inode = st.st_ino;
  holder.pid = ListedHolder(st);
  return holder;
}

// The stall this process remembers: its holder, while set.
struct CStall {
  std::mutex mutex;
  std::optional<CLockHolder> holder;
  uint64_t count = 0;
  std::function<void()> listener;
};

CStall& Stall() {
  static CStall stall;
  return stall;
}

bool HeldByStalled(const CLockHolder& holder) {
  CStall& stall = Stall();
  const std::lock_guard lock(stall.mutex);
  return stall.holder && *stall.holder == holder;
}

// Whether the holder is stopped (a terminal's Ctrl+Z, a debugger): the
// state letter after the name in /proc/<pid>/stat ("T" stopped, "t" held
// by a tracer). A holder the system lists with no process of ours (another
// container's) cannot be looked at: it is taken as still stopped while it
// holds the lock, as every holder was before. False when the process is
// gone or cannot be read.
bool ProcessStopped(pid_t pid) {
  if (pid <= 0) return true;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* file = std::fopen(path, "re");
  if (!file) return false;
  // "pid (name) S ...": the name may hold blanks and parentheses, and is
  // at most 16 bytes; the state follows the last ')'.
  char line[256];
  const size_t n = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  line[n] = '\0';
  const char* close = std::strrchr(line, ')');
  return close && close[1] == ' ' && (close[2] == 'T' || close[2] == 't');
}

void EndStall() {
  CStall& stall = Stall();
  const std::lock_guard lock(stall.mutex);
  stall.holder.reset();
}

void BeginStall(const CLockHolder& holder) {
  CStall& stall = Stall();
  std::function<void()> listener;
  {
    const std::lock_guard lock(stall.mutex);
    stall.holder = holder;
    ++stall.count;
    listener = stall.listener;
  }
  if (listener) listener();
}

// The lock every write holds, from its making until it goes (closing the
// file lets the flock go; so does the end of the process, however it ends).
// Each holder opens the file anew, so that two threads of one program
// exclude each other as two programs do.
//
// A holder's turn takes milliseconds, so a lock held far longer belongs to
// a program that no longer runs on (stopped in a terminal or a debugger in
// mid-write): waiting for it without end would freeze every other suite at
// its next setting, a start before its first window. So the wait has a
// bound, past which the write fails as any failed write does, the file
// untouched. flock has no timeout of its own; the lock is asked for again
// at growing intervals until the bound. A holder that outlasted the bound
// is not waited for again while it stays stopped; once it runs again its
// turns are short, and each is waited for as any other's (Registry.h).
class CWriteLock {
 public:
  CWriteLock() {
    m_fd = open(WriteLockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
      Failed();
      return;
    }
    if (TryLock()) return;
    if (errno != EWOULDBLOCK) {
      Failed();
      return;
    }
    if (const CLockHolder holder = HolderOf(m_fd); HeldByStalled(holder)) {
      if (ProcessStopped(holder.pid)) {
        m_busy = true;
        return;
      }
      EndStall();
    }
    AtStep(ReplaceStep::LockBusy);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + LockWaitBound();
    std::chrono::milliseconds pause(1);
    for (;;) {
      if (TryLock()) return;
      if (errno != EWOULDBLOCK) {
        Failed();
        return;
      }
      const Clock::time_point now = Clock::now();
      if (now >= until) {
        m_busy = true;
        BeginStall(HolderOf(m_fd));
        return;
      }
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - now));
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
  }
  ~CWriteLock() {
    if (m_fd >= 0) close(m_fd);
  }
  CWriteLock(const CWriteLock&) = delete;
  CWriteLock& operator=(const CWriteLock&) = delete;
  bool Held() const { return m_held; }
  // Another program held the lock for the whole bound.
  bool Busy() const { return m_busy; }

 private:
  bool TryLock() {
    int done = -1;
    while ((done = flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    m_held = done == 0;
    // A write that gets the lock ends any stall remembered.
    if (m_held) EndStall();
    return m_held;
  }

  int m_fd = -1;
  bool m_held = false;
  bool m_busy = false;
};

// Whether the file system that holds path has no block left for this user.
bool NoRoomBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct statvfs fs {};
  return ::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0;
}

int64_t Milliseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

timespec FromMilliseconds(int64_t ms) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ms / 1000);
  t.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
  return t;
}

// The file as it is while the lock is held.
struct CCurrent {
  std::string target;  // what a new file replaces: the file, or what its link names
  std::string bytes;
  bool exists = false;
  mode_t mode = 0600;
  int64_t modified = 0;  // milliseconds
};

bool ReadCurrent(CCurrent* current) {
  const std::string path = FilePath();
  std::string bytes;
  const InputFileStatus status = ReadInputFile(path, kLargestFile, &bytes);
  if (status == InputFileStatus::Missing) {
    current->target = path;
    return true;
  }
  if (status != InputFileStatus::Read) return false;  // FileStatus says why
  // A file the user may not write stays as it is, though its folder would
  // let a new one be renamed over it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || ::access(path.c_str(), W_OK) != 0) return Failed();
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return Failed();
  current->target = resolved;
  free(resolved);
  current->bytes = std::move(bytes);
  current->exists = true;
  current->mode = st.st_mode & 0777;
  current->modified = Milliseconds(st.st_mtim);
  return true;
}

// A work file beside the file, parsed by a QSettings of its own. Its time
// is set to one no earlier parse of this process had, so that QSettings
// parses its bytes and does not take a parse it keeps for the name.
class CWorkFile {
 public:
  explicit CWorkFile(const CCurrent& current) : m_path(current.target + ".new"), m_mode(current.mode) {}
  ~CWorkFile() {
    m_settings.reset();
    if (!m_installed) unlink(m_path.c_str());
  }
  CWorkFile(const CWorkFile&) = delete;
  CWorkFile& operator=(const CWorkFile&) = delete;

  // The settings the bytes parse into; null when the work file cannot be
  // made. *unparsable says whether they parse as a whole.
  QSettings* Parse(const std::string& bytes, bool* unparsable) {
    m_settings.reset();
    *unparsable = false;
    if (!Fill(bytes)) return nullptr;
    m_settings.emplace(QFile::decodeName(m_path.c_str()), QSettings::IniFormat);
    (void)m_settings->allKeys();  // loads the file (a sync with nothing to write does not)
    *unparsable = m_settings->status() == QSettings::FormatError;
    if (*unparsable || m_settings->status() == QSettings::NoError) return &*m_settings;
    Failed();  // the work file just written could not be read back
    return nullptr;
  }

  // Writes what the settings hold and puts the work file in the file's
  // place, with a time later than the file's.
  bool Install(const CCurrent& current) {
    if (!m_settings) return false;
    errno = 0;
    m_settings->sync();
    const bool synced = m_settings->status() == QSettings::NoError;
    const int syncError = errno;
    m_settings.reset();
    if (!synced) {
      // The settings write their file themselves and keep no error of the
      // system's; what it was is whatever the failing call left, or, when
      // that is gone, a folder with no room left.
      errno = syncError != 0 ? syncError : (NoRoomBeside(m_path) ? ENOSPC : EIO);
      return Failed();
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t ms = Milliseconds(now);
    if (current.exists && ms <= current.modified) ms = current.modified + 1;
    const timespec times[2] = {FromMilliseconds(ms), FromMilliseconds(ms)};
    if (utimensat(AT_FDCWD, m_path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return Failed();
    if (::rename(m_path.c_str(), current.target.c_str()) != 0) return Failed();
    m_installed = true;
    return true;
  }

 private:
  bool Fill(const std::string& bytes) {
    static std::atomic<int64_t> parses{0};
    unlink(m_path.c_str());  // what a program that ended mid-write left
    const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Failed();
    const timespec times[2] = {{0, UTIME_OMIT}, FromMilliseconds(++parses)};
    const bool ok =
        (fchmod(fd, m_mode) == 0 || Failed()) && WriteAll(fd, bytes) && (futimens(fd, times) == 0 || Failed());
    return (close(fd) == 0 || Failed()) && ok;
  }

  std::string m_path;
  mode_t m_mode;
  std::optional<QSettings> m_settings;
  bool m_installed = false;
};

}  // namespace

void SetReplaceHook(std::function<void(ReplaceStep)> hook) { ReplaceHook() = std::move(hook); }

void SetWriteLockWait(std::chrono::milliseconds bound) { LockWaitBound() = bound; }

bool Stalled() {
  // Of the lock file of the settings in use (a program's tests change it).
  struct stat st {};
  if (::stat(WriteLockPath().c_str(), &st) != 0) return false;
  CStall& stall = Stall();
  const std::lock_guard lock(stall.mutex);
  return stall.holder && stall.holder->device == st.st_dev && stall.holder->inode == st.st_ino;
}

int LastWriteError() { return t_lastError; }

uint64_t StallCount() {
  CStall& stall = Stall();
  const std::lock_guard lock(stall.mutex);
  return stall.count;
}

void SetStallListener(std::function<void()> listener) {
  CStall& stall = Stall();
  const std::lock_guard lock(stall.mutex);
  stall.listener = std::move(listener);
}

namespace write {
namespace {

// Under the lock: the file's settings as they are now, in work; a file
// that does not parse is copied aside (*copy) and its settings start
// empty. Null when any step fails (nothing changed then).
QSettings* ParseCurrent(const CCurrent& current, CWorkFile& work, std::string* copy) {
  bool unparsable = false;
  QSettings* settings = work.Parse(current.bytes, &unparsable);
  if (!settings || !unparsable) return settings;
  AtStep(ReplaceStep::Read);
  const std::string copyPath = UnreadableCopyPath();
  if (copyPath.empty() || !WriteNewCopy(copyPath, current.bytes)) return nullptr;
  settings = work.Parse(std::string(), &unparsable);
  if (!settings || unparsable) {
    unlink(copyPath.c_str());
    return nullptr;
  }
  if (copy) *copy = copyPath;
  return settings;
}

}  // namespace

Written Apply(const Change& change) {
  t_lastError = 0;
  if (!MakePrivateFolders(QFile::encodeName(QFileInfo(QFile::decodeName(FilePath().c_str())).absolutePath())
                              .toStdString()))
    return Written::Failed;
  const CWriteLock lock;
  CCurrent current;
  if (!lock.Held() || !ReadCurrent(&current)) return Written::Failed;
  CWorkFile work(current);
  std::string copy;
  QSettings* settings = ParseCurrent(current, work, &copy);
  if (!settings) return Written::Failed;
  // A file copied aside is emptied even when the change finds nothing to do.
  const bool changed = change(*settings);
  if (!changed && copy.empty()) return Written::Unchanged;
  if (!work.Install(current)) {
    if (!copy.empty()) unlink(copy.c_str());
    return Written::Failed;
  }
  return changed ? Written::Done : Written::Unchanged;
}

UnreadableFile ReplaceUnparsable(std::string* copy) {
  t_lastError = 0;
  const InputFileStatus status = FileStatus();
  if (status != InputFileStatus::Read) return UnreadableFile::Kept;
  const CWriteLock lock;
  if (lock.Busy()) return UnreadableFile::Busy;
  CCurrent current;
  if (!lock.Held() || !ReadCurrent(&current)) return UnreadableFile::Failed;
  if (!current.exists) return UnreadableFile::Kept;
  CWorkFile work(current);
  std::string made;
  if (!ParseCurrent(current, work, &made)) return UnreadableFile::Failed;
  if (made.empty()) return UnreadableFile::Kept;
  if (!work.Install(current)) {
    unlink(made.c_str());
    return UnreadableFile::Failed;
  }
  if (copy) *copy = made;
  return UnreadableFile::Replaced;
}

}  // namespace write
}  // namespace Registry
