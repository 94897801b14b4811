#pragma once
// Test seam for interleavings: the engine names a few points of its work
// where what another process or thread does at the same moment matters, and
// reaches each through Reach. A test sets a hook that hears every point
// reached in the process (on the thread that reached it) and may hold that
// thread there, e.g. until another process has done its part, so that an
// interleaving is ordered on purpose rather than hoped for. Unset, a point
// costs one relaxed atomic load. For forked test children above all: the
// points name steps that matter between processes.
#include "EngineExport.h"

namespace EngineSeams {

enum class CPoint : int {
  // A start-up's look for creations their creators left (the catalogue is
  // open, the look has not begun).
  kAbandonedLookStarts = 1,
  // The look has read which entries are pending; it opens their lock files next.
  kAbandonedPendingRead,
  // The look holds the lock of a lock file nobody else held; it decides on it next.
  kAbandonedLockWon,
  // The look is over.
  kAbandonedLookEnds,
  // A creation's lock file has its name; the creation's entry is not committed yet.
  kPendingLockMade,
  // A creation's entry is pending and its file made; its creator seeds it next.
  kPendingMade,
  // A connection begins to wait for another connection's lock.
  kLockWait,
  // The checkpointer's thread is about to copy a file's log into it
  // (WalCheckpointer.h), and has done so.
  kCheckpointStarts,
  kCheckpointEnds,
  // A connection's batch has begun: it holds the database for writing until
  // the batch ends, and every other connection's batch waits.
  kBatchBegun,
};

using Hook = void (*)(CPoint point);
// Every point reached from now goes to hook (nullptr: none).
ULDAENGINE_EXPORT void SetHook(Hook hook);
// Called by the engine at each point.
void Reach(CPoint point);

}  // namespace EngineSeams
