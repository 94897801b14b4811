#pragma once
// Where the write-ahead log goes back into the database file, and how a
// long batch's log reaches the disk before its commit.
//
// SQLite copies the log into the file (a checkpoint) on the thread whose
// commit left it past a thousand pages, inside that commit's call. After a
// batch of a million records the log holds some 400 MB: its copy and the
// file's sync held the window's thread for seconds with the wait box up
// and its 中止 unheard. Here every connection's commit hook decides instead:
//   - under kCheckpointFrames pages: nothing (as SQLite);
//   - under HandOffFrames(): the checkpoint at once, on the committing
//     thread, as SQLite would (a few MB: a moment);
//   - from there on: the file is handed to the checkpointer's thread, which
//     opens a connection of its own and runs a passive checkpoint (readers
//     and writers go on meanwhile), then closes it.
// The log stays bounded as before: every commit past the threshold asks
// for a checkpoint, and a log reset after one is cut back to
// kLogSizeLimit bytes (the journal size limit). Durability is SQLite's
// own: WAL, synchronous=FULL; what a commit answered is in the log on the
// disk, and every reader (a fresh process too) reads it from there until
// the checkpoint has copied it.
//
// The checkpointer works on a file only while a connection of this process
// has it open (Register / Unregister): when the last one closes, a job of
// that file is dropped and a running one interrupted and waited for, so
// that nothing touches a data folder its users have let go. Forget does the
// same for a database that is about to be deleted. Its thread starts with
// the first job and ends when the last connection of the process closes.
//
// A batch's log on the way (CBatchWriteback): SQLite syncs the log only at
// the commit; what a long batch wrote before stays in the system's cache
// until then, and the commit's sync wrote it all (1.5 s for a million
// checks). The batch asks the system to start writing the log out as it
// grows (sync_file_range, which does not wait for the disk), so that the
// commit's sync finds little left.
//
// Seams: EngineSeams::CPoint::kCheckpointStarts on the checkpointer's
// thread before each checkpoint, kCheckpointEnds after it.
#include <cstdint>
#include <string>

struct sqlite3;

namespace walcheckpoint {

inline constexpr int kCheckpointFrames = 1000;
inline constexpr int64_t kLogSizeLimit = 64 * 1024 * 1024;

// The log's size in pages from which its checkpoint goes to the thread.
int HandOffFrames();
// For tests: another threshold (0: the default, 4096 pages).
void SetHandOffFrames(int frames);

// A connection of this process opened path (in WAL mode), and installs the
// commit hook on db; Unregister when it closes.
void Register(sqlite3* db, const std::string& path);
void Unregister(const std::string& path);
// The file is about to go: no checkpoint of it runs from now on.
void Forget(const std::string& path);
// For tests: whether a checkpoint of path is waiting or running.
bool Busy(const std::string& path);

}  // namespace walcheckpoint

// The log of one batch, written out as it grows (see above). Made when a
// batch begins on path; Wrote after each write of the batch.
class CBatchWriteback {
 public:
  explicit CBatchWriteback(std::string path);
  ~CBatchWriteback();
  CBatchWriteback(const CBatchWriteback&) = delete;
  CBatchWriteback& operator=(const CBatchWriteback&) = delete;
  void Wrote() {
    if (++m_writes % kLookEvery == 0) Look();
  }

 private:
  static constexpr int kLookEvery = 256;
  static constexpr int64_t kStartEveryNs = 25 * 1000 * 1000;
  void Look();
  std::string m_path;
  int m_fd = -1;
  int64_t m_writes = 0;
  int64_t m_lastStart = 0;  // steady clock, ns: when writing out was last asked for
};
