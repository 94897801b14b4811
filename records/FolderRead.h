#pragma once
// One read of a folder through the current-record buffer, as every cache
// does it: open (the open's own close-unless-701 rule held by a
// CFukuroScope), optionally the folder sorted by the cache's own condition
// for the length of the read and the stored condition put back before the
// close, a seek, then records one by one.
//
// The sort condition is the folder's own, kept in the database for every
// reader. A read whose condition is the one stored sorts nothing. Any other
// changes it only inside a batch (a lock-open of the folder), taken before
// the stored condition is read and let go once it is put back: no other
// suite can read or store a condition in between, so two reads that overlap
// never take one's temporary order for the folder's own. While another
// suite's batch holds the database, such a read waits for it as a write
// does, and does not open when it does not end in time.
//
// Every way out of a read puts the stored sort condition back and closes
// what was opened; a failed open after which the folder must not be closed
// (701) is left alone.
//
// The whole read, from the open to End, is one read scope (ReadScope.h): its
// seeks and records come from one snapshot of the database.
#include "FukuroScope.h"
#include "ReadScope.h"
#include "SortCnd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class CULDAObj;

class CFolderRead {
 public:
  // own: the sort condition to read by (null: the folder's stored order).
  CFolderRead(CULDAObj& obj, int32_t db, int32_t folder, const SortCnd* own = nullptr);
  ~CFolderRead();
  CFolderRead(const CFolderRead&) = delete;
  CFolderRead& operator=(const CFolderRead&) = delete;

  // True once the folder is open (and sorted, when asked).
  bool IsOpen() const { return m_ready; }
  // The open's status (0 when it opened).
  int32_t OpenStatus() const { return m_scope.Status(); }
  // FukuroSeek from origin; its status. *reached gets the position reached.
  int32_t Seek(int32_t position, int origin = 0, int32_t* reached = nullptr);
  // Reads the next record (step 1) or the previous one (step -1) into the
  // buffer; its id, 0 at the end or on a failed read (ReadStatus tells).
  int32_t Next(int step = 1);
  // The next record as Next(1) reads it, read in steps that each look at a
  // few hundred records at most, goOn asked before each step: a walk whose
  // filter passes over most of a large folder (a day late in a month
  // crowded with periods that end before it) asks all along its way, not
  // only when a record comes back (an empty goOn never stops it). Its id;
  // 0 at the end, on a failed read (ReadStatus) or once goOn said no
  // (Stopped).
  int32_t NextAsking(const std::function<bool()>& goOn);
  // Whether a NextAsking ended because goOn said no.
  bool Stopped() const { return m_stopped; }
  // The status of the last read: 0, or why it failed (then the folder was
  // not read to its end, and what was read of it is only a part).
  int32_t ReadStatus() const { return m_readStatus; }
  // Puts the stored sort condition back and closes; done at most once.
  void End();

  CULDAObj& Obj() { return m_obj; }
  int32_t Db() const { return m_db; }
  int32_t Folder() const { return m_folder; }

 private:
  CULDAObj& m_obj;
  int32_t m_db;
  int32_t m_folder;
  CReadScope m_read;  // begun before the open, ended after the close
  CFukuroScope m_scope;
  std::optional<CFukuroScope> m_batch;  // while the folder reads in its own order
  SortCnd m_saved;
  bool m_sorted = false;
  bool m_ready = false;
  bool m_stopped = false;
  int32_t m_readStatus = 0;
};

// The first position p in [0, n] of an open folder whose record is not left
// of a key, found by binary search: leftOfKey looks at the record in the
// buffer. A position that cannot be read counts as right of the key. The
// folder must be ordered so that every record left of the key comes before
// every other one.
int32_t FindFirstPosition(CFolderRead& read, int32_t n, const std::function<bool()>& leftOfKey);
// The same over a whole folder, opened for the search (sorted by own when
// given); 0 when its size cannot be read or it cannot be opened.
int32_t FindFirstPosition(CULDAObj& obj, int32_t db, int32_t folder, const SortCnd* own,
                          const std::function<bool()>& leftOfKey);

// One step of a walk that runs between events: the next record that the open
// folder's filter takes, read into the buffer before until. Found: its id;
// End: the walk is over (or a read failed: *status tells); SliceOver: until
// came first, the place is kept and the walk goes on at the next call. The
// engine looks at a few hundred records at most a call, so a filter that
// passes most of a large folder stays within the slice; one read is made
// whenever the call is made, however late, so that every slice moves on.
enum class EWalkStep { Found, End, SliceOver };
EWalkStep WalkStepBefore(CULDAObj& obj, int32_t db, int32_t folder, std::chrono::steady_clock::time_point until,
                         int32_t* id, int32_t* status = nullptr);

// One turn of a walk between events over an open folder (its filter set):
// the records the filter takes, each read into the buffer and handed to
// take, until budgetMs have passed (one budgeted read of the engine at
// least, as WalkStepBefore makes). SliceOver: the turn is over, and the walk
// goes on at the next call; End: the walk is over, at the folder's end, on a
// failed read (*status tells) or because take answered false.
EWalkStep WalkSlice(CULDAObj& obj, int32_t db, int32_t folder, int budgetMs, const std::function<bool(int32_t id)>& take,
                    int32_t* status);

// The next record of an open folder (its filter set) read as
// CFolderRead::NextAsking reads it, for a walk that holds the folder open
// itself: in steps of a few hundred records looked at, goOn asked before
// each. Its id; 0 at the end, on a failed read (*status tells) or once goOn
// said no (*stopped).
int32_t ReadNextAsking(CULDAObj& obj, int32_t db, int32_t folder, const std::function<bool()>& goOn, int32_t* status,
                       bool* stopped);

// Whether the record in the buffer is of a kind (its tip flag).
bool IsRecordKind(CULDAObj& obj, uint16_t kind);
