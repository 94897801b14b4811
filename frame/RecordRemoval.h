#pragma once
// Deleting records from a window without holding it still. A million
// records take many seconds to remove, longer than a window may stop
// answering, so the removal runs on a thread of its own, on a database
// object of its own, while the window's event loop keeps turning: windows
// paint, the host's events and timers are answered. What the user types or
// clicks meanwhile waits until the removal is over, as it would behind a
// removal run on the window's own thread; the window's frame is disabled as
// behind any box (the modal bracket), and a close of the window that comes
// meanwhile waits for the removal (WindowCloseGate.h).
//
// A removal of many records (kBoxFrom and more) shows a box while it runs:
// what is being done and how many records of how many are done. The box
// offers no 中止: each removal call is one transaction, whole or nothing,
// and a delete the user confirmed removes the records together or not at
// all; one stopped half-way would have removed some of the records the user
// chose and kept others, which no delete of the suite ever does.
//
// The work runs on the other thread, on its own database object and its
// thread's own current-record buffer (the window's thread reads records into
// its own meanwhile): it removes records by id (RemoveTip), lists a folder's
// ids (GetTipList) and counts and opens folders, and touches nothing of the
// window's but what stays as it was while it runs. It reports its
// failures through the run's error sink; they are shown once the removal
// is over, in the order they came. What it wrote is announced (the change
// notices, BeginAdviseData) once it is over, whatever came of it, so that a
// record that went is never left showing in another window; the notices
// reach the windows after the caller's own steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class COstra;
class CULDAObj;
class QWidget;

struct CRemovalError {
  int message = 0;
  int location = 0;
  int32_t status = 0;
};

// What the work tells the window, from the removal's thread.
class CRemovalRun {
 public:
  CRemovalRun();
  ~CRemovalRun();
  CRemovalRun(const CRemovalRun&) = delete;
  CRemovalRun& operator=(const CRemovalRun&) = delete;

  // For the work's data object: its failures, kept for the window.
  std::function<void(int message, int location, int32_t status)> ErrorSink();
  // For RemoveTip and the data objects: records done of total.
  std::function<void(int64_t done, int64_t total)> Progress();

  // Read by the window.
  struct CState;
  CState& State() { return *m_state; }

 private:
  std::shared_ptr<CState> m_state;
};

using RemovalWork = std::function<bool(CULDAObj& obj, CRemovalRun& run)>;

// The box shows for removals of this many records and more.
inline constexpr int64_t kBoxFrom = 1000;

// For tests: hears each progress the work reports, on the removal's thread,
// once the box may show it, so that a test can hold the removal there while
// it looks at the window (empty: none).
void SetRemovalProgressHook(std::function<void(int64_t done, int64_t total)> hook);

// Runs work (its answer is the answer) on a database object made for it,
// on a thread of its own, while window's events go on; records is how many
// records the removal takes, as far as the caller knows. *errors gets what
// the work reported. False also when the database object could not be
// made (KITERR_MEMORY, at errorLocation of message 784).
bool RunRemoval(COstra& ostra, QWidget* window, int64_t records, const RemovalWork& work,
                std::vector<CRemovalError>* errors, int errorLocation);
