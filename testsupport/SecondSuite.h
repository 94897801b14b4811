#pragma once
// A second suite on the test's data folder, for what two suites do to one
// database at once: a forked child (CChildProcess) with a database object of
// its own, made after the fork, that runs one step when the test lets it
// go. It tells the test 'w' the moment it first begins to wait for another
// connection's lock (the engine's seam), and at its end 'd' when its step
// was done or 'f' when it failed; the step may tell places of its own
// between (through the child it is handed).
//
// The test lets it go at the moment it means to hold open, often between
// this suite's read of a list and its write (CAtListRead, the kit's buffer
// seam), and hears whether the second suite got through or waits for this
// suite's batch: the order comes from the pipes, never from a clock.
//
// Made before this suite holds any folder: the child starts from the
// process as it is at the fork. Header only: the tests that use it link
// the kit.
#include "BufferSeam.h"
#include "CabinetData.h"
#include "ChildProcess.h"
#include "EngineSeams.h"
#include "ULDAObj.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace korvtest {

class CSecondSuite {
 public:
  using Step = std::function<bool(CULDAObj& obj, CChildProcess& self)>;

  explicit CSecondSuite(Step step)
      : m_child([step = std::move(step)](CChildProcess& self) {
          self.AwaitGo();
          Waiter() = &self;
          EngineSeams::SetHook([](EngineSeams::CPoint point) {
            if (point != EngineSeams::CPoint::kLockWait || !Waiter()) return;
            Waiter()->Tell('w');
            Waiter() = nullptr;  // told once
          });
          CULDAObj obj;
          const bool done = obj.Init(nullptr) && step(obj, self);
          self.Tell(done ? 'd' : 'f');
          return done;
        }) {}

  bool Started() const { return m_child.Started(); }
  // Lets the step go: the first place it tells ('w', 'd', 'f' or its own).
  char Start() {
    m_child.Go();
    return m_last = m_child.Heard();
  }
  // The next place it tells (0 once it has ended).
  char Next() { return m_last = m_child.Heard(); }
  // Lets a step that awaits its go (self.AwaitGo) go on.
  void Go() { m_child.Go(); }
  // Waits for the end: true when the step was done.
  bool Done() {
    while (m_last != 'd' && m_last != 'f' && m_last != 0) m_last = m_child.Heard();
    return m_child.Wait() == 0 && m_last == 'd';
  }

 private:
  static CChildProcess*& Waiter() {
    static CChildProcess* waiter = nullptr;
    return waiter;
  }

  CChildProcess m_child;
  char m_last = 0;
};

// A second suite whose change takes its batch ahead of this suite's change.
// Its step (in a forked child, with a database object of its own) readies
// what it needs, calls HoldNextBatch, and starts its change: the change is
// held the moment its batch begins, holding the database. This suite then
// makes its own change: whatever it reads before its batch is the database
// before the second suite's change; the moment it begins to wait for its
// batch, the held change goes on to its end and the step's answer is heard
// out, and only then does this suite's batch begin, on the database as the
// second suite left it. So a change that decides from a read taken before
// its batch is caught every run, ordered by the pipes and the engine's
// seams, never by a clock. A step that takes no batch runs to its end at
// once; one this suite never waits for goes on when Finish lets it.
class CBatchAhead {
 public:
  // Runs in the child; its answer (a few letters, no '.') is told to the test.
  using Step = std::function<std::string(CChildProcess& self)>;

  explicit CBatchAhead(Step step)
      : m_child([step = std::move(step)](CChildProcess& self) {
          self.AwaitGo();
          for (const char c : step(self)) self.Tell(c);
          self.Tell('.');
          return true;
        }) {}
  ~CBatchAhead() {
    if (Current() == this) Disarm();
  }
  CBatchAhead(const CBatchAhead&) = delete;
  CBatchAhead& operator=(const CBatchAhead&) = delete;

  // In the child: the next batch that begins is held there until the test
  // lets it go.
  static void HoldNextBatch(CChildProcess& self) {
    Holder() = &self;
    EngineSeams::SetHook([](EngineSeams::CPoint point) {
      if (point != EngineSeams::CPoint::kBatchBegun || !Holder()) return;
      CChildProcess* held = Holder();
      Holder() = nullptr;  // held once
      held->Tell('h');
      held->AwaitGo();
    });
  }

  // Lets the step go: true when its change now holds its batch (this
  // suite's first wait for a lock, on this thread, lets it go on), false
  // when it ended without taking one (its answer heard).
  bool Start() {
    m_child.Go();
    const char first = m_child.Heard();
    if (first != 'h') {
      if (first != '.' && first != 0) {
        m_told += first;
        HearOut();
      }
      return false;
    }
    m_held = true;
    m_thread = std::this_thread::get_id();
    Current() = this;
    EngineSeams::SetHook(&OnPoint);
    return true;
  }
  // After this suite's change: lets a change still held go on (it lands
  // after this suite's, then) and answers the step's answer.
  std::string Finish() {
    if (Current() == this) Disarm();
    if (m_held) {
      m_held = false;
      m_child.Go();
      HearOut();
    }
    m_child.Wait();
    return m_told;
  }
  // Whether the held change landed before this suite's batch began.
  bool WentFirst() const { return m_first; }

 private:
  static CChildProcess*& Holder() {
    static CChildProcess* holder = nullptr;
    return holder;
  }
  static CBatchAhead*& Current() {
    static CBatchAhead* current = nullptr;
    return current;
  }
  static void OnPoint(EngineSeams::CPoint point) {
    CBatchAhead* self = Current();
    if (point != EngineSeams::CPoint::kLockWait || !self || std::this_thread::get_id() != self->m_thread) return;
    self->Disarm();
    self->m_held = false;
    self->m_child.Go();
    self->HearOut();
    self->m_first = true;
  }
  void Disarm() {
    EngineSeams::SetHook(nullptr);
    Current() = nullptr;
  }
  void HearOut() {
    for (char c = m_child.Heard(); c != '.' && c != 0; c = m_child.Heard()) m_told += c;
  }

  CChildProcess m_child;
  std::string m_told;
  bool m_held = false;
  bool m_first = false;
  std::thread::id m_thread;
};

// Runs once on this thread at the first list record of folder (0: of any)
// that the kit reads from now on (the buffer seam's kListLoaded), after the
// read and before whatever the reader goes on to write: where a test lets a
// second suite act.
class CAtListRead {
 public:
  explicit CAtListRead(std::function<void()> once, int32_t folder = 0)
      : m_once(std::move(once)), m_thread(std::this_thread::get_id()) {
    SetBufferSeam([this, folder](EBufferStep step) {
      if (step != EBufferStep::kListLoaded || std::this_thread::get_id() != m_thread || !m_once) return;
      if (folder != 0 && CCabinetData::Current().GetFukuroID() != folder) return;
      const std::function<void()> once = std::move(m_once);
      m_once = nullptr;
      once();
    });
  }
  ~CAtListRead() { SetBufferSeam({}); }
  CAtListRead(const CAtListRead&) = delete;
  CAtListRead& operator=(const CAtListRead&) = delete;

  bool Reached() const { return !m_once; }

 private:
  std::function<void()> m_once;
  const std::thread::id m_thread;
};

}  // namespace korvtest
