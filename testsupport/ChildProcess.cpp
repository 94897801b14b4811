#include "ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace korvtest {

namespace {
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}
}  // namespace

CChildProcess::CChildProcess(const std::function<bool(CChildProcess&)>& body) {
  if (::pipe(m_told) != 0 || ::pipe(m_go) != 0) return;
  std::fflush(nullptr);
  m_pid = ::fork();
  if (m_pid == 0) {
    CloseFd(m_told[0]);
    CloseFd(m_go[1]);
    const bool ok = body(*this);
    _exit(ok ? 0 : 1);
  }
  // The test keeps the ends it uses, so that the child's end of the telling
  // pipe closes when the child ends.
  CloseFd(m_told[1]);
  CloseFd(m_go[0]);
}

CChildProcess::~CChildProcess() {
  Continue();
  CloseFd(m_go[1]);  // a child waiting for its go reads the end and goes on
  Wait();
  CloseFd(m_told[0]);
}

void CChildProcess::Tell(char place) {
  if (::write(m_told[1], &place, 1) != 1) _exit(2);
}

void CChildProcess::AwaitGo() {
  char c = 0;
  (void)::read(m_go[0], &c, 1);
}

void CChildProcess::StopHere() { ::raise(SIGSTOP); }

bool CChildProcess::AwaitStopped() {
  if (m_pid <= 0) return false;
  int status = 0;
  if (::waitpid(m_pid, &status, WUNTRACED) != m_pid) return false;
  if (WIFSTOPPED(status)) return m_stopped = true;
  m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m_pid = -1;
  return false;
}

void CChildProcess::Continue() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGCONT);
  // A child seen stopped is seen running again before the test goes on.
  int status = 0;
  if (m_stopped) ::waitpid(m_pid, &status, WCONTINUED);
  m_stopped = false;
}

char CChildProcess::Heard() {
  char c = 0;
  return ::read(m_told[0], &c, 1) == 1 ? c : 0;
}

void CChildProcess::Go() {
  Continue();
  const char c = 1;
  (void)::write(m_go[1], &c, 1);
}

int CChildProcess::Wait() {
  if (m_pid <= 0) return m_exit;
  int status = 0;
  if (::waitpid(m_pid, &status, 0) == m_pid) m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m_pid = -1;
  return m_exit;
}

}  // namespace korvtest
