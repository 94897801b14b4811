#pragma once
// Another program, for a test of what two programs do at once: a forked
// child that runs a body of the test's and is ordered by two pipes alone.
// The child tells the test where it has got to (one byte a place) and, where
// the test wants it held, waits for the test's go; the test hears it, starts
// or lets go the other program, and so hits the window it means every run,
// with no sleep and no repetition.
//
// The child ends with _exit: the test's own state (its fixtures, gtest's
// results) is never torn down twice.
#include <functional>
#include <sys/types.h>

namespace korvtest {

class CChildProcess {
 public:
  // Forks; the child runs body and ends with 0 when it answers true, else 1.
  explicit CChildProcess(const std::function<bool(CChildProcess&)>& body);
  // Lets a child that still waits go (or is stopped), and waits for it to end.
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  bool Started() const { return m_pid > 0; }

  // In the child.
  void Tell(char place);
  void AwaitGo();
  // Stops the child as a terminal's Ctrl+Z does, until the test continues
  // it (Continue, or Go).
  void StopHere();

  // In the test: the next place the child told, or 0 once it has ended
  // without telling more.
  char Heard();
  // Waits until the child has stopped (StopHere); false when it ended.
  bool AwaitStopped();
  // Lets a stopped child run again, as a terminal's fg does.
  void Continue();
  // Lets the child go on past AwaitGo (running it again first if stopped).
  void Go();
  // The child's exit code once it has ended; -1 when it did not exit (a
  // signal) or was never started.
  int Wait();

 private:
  int m_told[2] = {-1, -1};
  int m_go[2] = {-1, -1};
  pid_t m_pid = -1;
  int m_exit = -1;
  bool m_stopped = false;  // seen stopped by AwaitStopped, not continued since
};

}  // namespace korvtest
