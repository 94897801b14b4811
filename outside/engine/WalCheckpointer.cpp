#include "WalCheckpointer.h"

#include "EngineLog.h"
#include "EngineSeams.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace walcheckpoint {
namespace {

constexpr int kDefaultHandOffFrames = 4096;
std::atomic<int> g_handOffFrames{0};

// The process's checkpointer: which files are open, the jobs waiting, the
// one running, and the thread (started with the first job, joined when the
// last file is let go). Never destroyed: it outlives every connection.
class CCheckpointer {
 public:
  static CCheckpointer& Get() {
    static auto* checkpointer = new CCheckpointer();
    return *checkpointer;
  }

  void Register(const std::string& path) {
    std::lock_guard lock(m_mutex);
    ++m_open[path];
  }

  void Unregister(const std::string& path) {
    std::unique_lock lock(m_mutex);
    const auto it = m_open.find(path);
    if (it == m_open.end()) return;
    if (--it->second > 0) return;
    m_open.erase(it);
    Drop(lock, path);
    if (m_open.empty()) StopThread(lock);
  }

  void Forget(const std::string& path) {
    std::unique_lock lock(m_mutex);
    Drop(lock, path);
  }

  void HandOff(const std::string& path) {
    std::lock_guard lock(m_mutex);
    if (m_open.count(path) == 0) return;
    for (const std::string& job : m_jobs)
      if (job == path) return;
    m_jobs.push_back(path);
    if (!m_thread.joinable()) {
      m_stop = false;
      m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_all();
  }

  bool Busy(const std::string& path) {
    std::lock_guard lock(m_mutex);
    if (m_running == path) return true;
    for (const std::string& job : m_jobs)
      if (job == path) return true;
    return false;
  }

 private:
  // No job of path waits or runs from here on (a running one is
  // interrupted and waited for).
  void Drop(std::unique_lock<std::mutex>& lock, const std::string& path) {
    std::erase(m_jobs, path);
    if (m_running != path) return;
    m_cancelled = true;
    // A checkpoint clears an interrupt that came before it began: asked
    // again until it has ended.
    while (m_running == path) {
      if (m_runningDb) sqlite3_interrupt(m_runningDb);
      m_idle.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

  void StopThread(std::unique_lock<std::mutex>& lock) {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_wake.notify_all();
    std::thread thread = std::move(m_thread);
    lock.unlock();
    thread.join();
    lock.lock();
  }

  void Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_stop) return;
      m_running = m_jobs.front();
      m_jobs.pop_front();
      m_cancelled = false;
      const std::string path = m_running;
      lock.unlock();
      Checkpoint(path);
      lock.lock();
      m_running.clear();
      m_idle.notify_all();
    }
  }

  // A passive checkpoint of path through a connection of its own.
  void Checkpoint(const std::string& path) {
    EngineSeams::Reach(EngineSeams::CPoint::kCheckpointStarts);
    sqlite3* db = nullptr;
    {
      std::lock_guard lock(m_mutex);
      if (m_cancelled) return;
      // No file is made here: a file that is gone stays gone.
      const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
      if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return;
      }
      m_runningDb = db;
    }
    // The copy is synced as every write of the suite is.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    int logged = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_INTERRUPT)
      qCWarning(lcEngine) << "checkpoint failed:" << sqlite3_errstr(rc) << path.c_str();
    {
      std::lock_guard lock(m_mutex);
      m_runningDb = nullptr;
    }
    sqlite3_close(db);
    EngineSeams::Reach(EngineSeams::CPoint::kCheckpointEnds);
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::map<std::string, int> m_open;
  std::deque<std::string> m_jobs;
  std::string m_running;
  sqlite3* m_runningDb = nullptr;
  bool m_cancelled = false;
  bool m_stop = false;
  std::thread m_thread;
};

// SQLite's hook after every commit of a connection in WAL mode, on the
// committing thread: frames is the log's size in pages.
int OnCommit(void* path, sqlite3* db, const char* name, int frames) {
  if (frames >= HandOffFrames())
    CCheckpointer::Get().HandOff(*static_cast<const std::string*>(path));
  else if (frames >= kCheckpointFrames)
    sqlite3_wal_checkpoint(db, name);
  return SQLITE_OK;
}

}  // namespace

int HandOffFrames() {
  const int frames = g_handOffFrames.load(std::memory_order_relaxed);
  return frames > 0 ? frames : kDefaultHandOffFrames;
}

void SetHandOffFrames(int frames) { g_handOffFrames = frames; }

void Register(sqlite3* db, const std::string& path) {
  CCheckpointer::Get().Register(path);
  sqlite3_wal_hook(db, &OnCommit, const_cast<std::string*>(&path));
}

void Unregister(const std::string& path) { CCheckpointer::Get().Unregister(path); }
void Forget(const std::string& path) { CCheckpointer::Get().Forget(path); }
bool Busy(const std::string& path) { return CCheckpointer::Get().Busy(path); }

}  // namespace walcheckpoint

CBatchWriteback::CBatchWriteback(std::string path) : m_path(std::move(path)) {}

CBatchWriteback::~CBatchWriteback() {
  if (m_fd >= 0) ::close(m_fd);
}

void CBatchWriteback::Look() {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  if (now - m_lastStart < kStartEveryNs) return;
  m_lastStart = now;
  if (m_fd < 0) m_fd = ::open((m_path + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
  // Asks for the writing out to begin and does not wait for it.
  if (m_fd >= 0) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}
