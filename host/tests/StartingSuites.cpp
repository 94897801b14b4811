#include "StartingSuites.h"

#include "DataRoot.h"
#include "KitDatabases.h"
#include "Sql.h"
#include "TestEnv.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Nothing heard from a suite for this long means the test's order is wrong
// (a suite waits for one the test keeps standing still): the children are
// killed and the verdict says so. A guard against hanging, never a verdict
// on speed: every step the test waits for is a few milliseconds of work.
constexpr int kHungMs = 120000;

// The child's side of the seam: what it reaches goes to the test, and at a
// point it holds at it reads until the test lets it go (or closes the pipe:
// go on for good).
int g_report = -1;
int g_go = -1;
unsigned g_holds = 0;

unsigned Bit(EngineSeams::CPoint point) { return 1u << static_cast<int>(point); }

void ChildHook(EngineSeams::CPoint point) {
  const char said = static_cast<char>(point);
  while (::write(g_report, &said, 1) < 0 && errno == EINTR) {
  }
  if (!(g_holds & Bit(point))) return;
  char go = 0;
  while (::read(g_go, &go, 1) < 0 && errno == EINTR) {
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string Stem(int32_t db) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "KRV%010d", db);
  return stem;
}

}  // namespace

struct CStartingSuites::CChild {
  std::string role;
  unsigned holds = 0;
  pid_t pid = -1;
  int report = -1;  // the test's ends of the two pipes
  int go = -1;
  bool held = false;
  bool ended = false;
  int wstatus = 0;
  bool waited = false;
};

CStartingSuites::CStartingSuites(std::string folder) : m_folder(std::move(folder)) {
  ::setenv(korvtest::kDataDirEnv, (m_folder + "/data").c_str(), 1);
  ::setenv(korvtest::kRegistryEnv, (m_folder + "/registry.ini").c_str(), 1);
}

CStartingSuites::~CStartingSuites() {
  KillAll();
  for (CChild& c : m_children) {
    if (c.report >= 0) ::close(c.report);
    if (c.go >= 0) ::close(c.go);
  }
}

int CStartingSuites::Start(const std::string& role, std::initializer_list<CPoint> holds) {
  CChild child;
  child.role = role;
  for (CPoint p : holds) child.holds |= Bit(p);
  int report[2], go[2];
  if (::pipe(report) != 0 || ::pipe(go) != 0) std::abort();
  const int n = static_cast<int>(m_children.size());
  const std::string result = m_folder + "/suite" + std::to_string(n + 1) + ".result";
  std::fflush(nullptr);
  child.pid = ::fork();
  if (child.pid < 0) std::abort();
  if (child.pid == 0) {
    // Only its own ends: a pipe of another child held open here would keep
    // that child from hearing the test let it go for good.
    for (const CChild& other : m_children) {
      if (other.report >= 0) ::close(other.report);
      if (other.go >= 0) ::close(other.go);
    }
    ::close(report[0]);
    ::close(go[1]);
    ::signal(SIGPIPE, SIG_IGN);
    g_report = report[1];
    g_go = go[0];
    g_holds = child.holds;
    // A suite standing still holds the catalogue as long as the test likes:
    // the others wait for it rather than give up.
    CSqlConnection::SetBusyTimeout(10 * 60 * 1000);
    EngineSeams::SetHook(&ChildHook);
    int32_t db = 0;
    std::string error;
    {
      CKitDatabases databases;
      db = databases.EnsureDefault(&error);
    }
    std::ofstream(result) << db << '\n' << error;
    _exit(db != 0 && error.empty() ? 0 : 3);
  }
  ::close(report[1]);
  ::close(go[0]);
  child.report = report[0];
  child.go = go[1];
  m_children.push_back(std::move(child));
  return n;
}

bool CStartingSuites::Hear(int n, CPoint* point) {
  CChild& c = m_children[static_cast<size_t>(n)];
  if (c.ended || m_hung) {
    *point = kEnded;
    return !m_hung;
  }
  pollfd wait{c.report, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&wait, 1, kHungMs)) < 0 && errno == EINTR) {
  }
  if (ready == 0) {
    m_hung = true;
    KillAll();
    *point = kEnded;
    return false;
  }
  char said = 0;
  ssize_t got;
  while ((got = ::read(c.report, &said, 1)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    c.ended = true;
    *point = kEnded;
    return true;
  }
  *point = static_cast<CPoint>(said);
  return true;
}

bool CStartingSuites::Await(int n, std::initializer_list<CPoint> points, CPoint* reached) {
  CChild& c = m_children[static_cast<size_t>(n)];
  for (;;) {
    CPoint point = kEnded;
    if (!Hear(n, &point)) return false;
    const bool holding = point != kEnded && (c.holds & Bit(point));
    if (std::find(points.begin(), points.end(), point) != points.end()) {
      c.held = holding;
      if (reached) *reached = point;
      return true;
    }
    if (point == kEnded) return false;
    if (holding) {
      c.held = true;
      Release(n);
    }
  }
}

void CStartingSuites::Release(int n) {
  CChild& c = m_children[static_cast<size_t>(n)];
  if (!c.held) return;
  c.held = false;
  const char go = 1;
  while (::write(c.go, &go, 1) < 0 && errno == EINTR) {
  }
}

void CStartingSuites::Finish() {
  for (CChild& c : m_children) {
    c.held = false;
    if (c.go >= 0) ::close(c.go);
    c.go = -1;
  }
  for (size_t n = 0; n < m_children.size(); ++n) {
    CPoint point = kEnded;
    while (Hear(static_cast<int>(n), &point) && point != kEnded) {
    }
  }
  for (CChild& c : m_children) {
    if (c.waited) continue;
    while (::waitpid(c.pid, &c.wstatus, 0) < 0 && errno == EINTR) {
    }
    c.waited = true;
  }
}

void CStartingSuites::KillAll() {
  for (CChild& c : m_children) {
    if (c.waited || c.pid <= 0) continue;
    ::kill(c.pid, SIGKILL);
    while (::waitpid(c.pid, &c.wstatus, 0) < 0 && errno == EINTR) {
    }
    c.waited = true;
  }
}

std::string CStartingSuites::Verdict() {
  std::ostringstream out;
  if (m_hung) out << "the suites were killed: nothing was heard from one of them for " << kHungMs / 1000 << " s\n";
  std::vector<int32_t> given;
  for (size_t n = 0; n < m_children.size(); ++n) {
    const CChild& c = m_children[n];
    const std::string result = ReadFile(m_folder + "/suite" + std::to_string(n + 1) + ".result");
    const size_t line = result.find('\n');
    const int32_t db = line == std::string::npos ? 0 : std::atoi(result.substr(0, line).c_str());
    const std::string shown = line == std::string::npos ? std::string() : result.substr(line + 1);
    given.push_back(db);
    const bool clean = WIFEXITED(c.wstatus) && WEXITSTATUS(c.wstatus) == 0;
    if (clean) continue;
    out << "suite " << n + 1 << " (" << c.role << ") ";
    if (WIFSIGNALED(c.wstatus))
      out << "was killed by signal " << WTERMSIG(c.wstatus) << " (" << strsignal(WTERMSIG(c.wstatus)) << ")";
    else
      out << "exited with code " << WEXITSTATUS(c.wstatus);
    out << (db != 0 ? ", given database " + std::to_string(db) : std::string(", given no database"));
    out << (shown.empty() ? std::string(", showing nothing") : ", showing 「" + shown + "」") << "\n";
  }
  // The folder as the suites left it, before any engine of this process
  // starts there (a start finishes what creations left).
  const std::string engine = EngineFolder();
  std::vector<std::string> files;
  if (DIR* dir = ::opendir(engine.c_str())) {
    while (dirent* e = ::readdir(dir))
      if (std::strncmp(e->d_name, "KRV", 3) == 0) files.push_back(e->d_name);
    ::closedir(dir);
  }
  std::sort(files.begin(), files.end());
  std::vector<int32_t> listed;
  {
    CKitDatabases databases;
    if (const int32_t status = databases.AllIds(&listed); status != 0)
      out << "the database list cannot be read (status " << status << ")\n";
  }
  if (listed.size() != 1) {
    out << listed.size() << " databases listed:";
    for (int32_t id : listed) out << ' ' << id;
    out << "\n";
  }
  for (size_t n = 0; n < given.size(); ++n) {
    const int32_t db = given[n];
    if (db == 0) continue;
    if (std::find(listed.begin(), listed.end(), db) == listed.end())
      out << "suite " << n + 1 << " (" << m_children[n].role << ") was given database " << db
          << ", which is not listed\n";
    if (!Exists(engine + "/" + Stem(db) + ".udb"))
      out << "suite " << n + 1 << " (" << m_children[n].role << ") was given database " << db
          << ", whose file is gone\n";
  }
  const std::string kept = listed.size() == 1 ? Stem(listed.front()) : std::string("-");
  for (const std::string& f : files)
    if (f.compare(0, 13, kept) != 0 || f.size() < 17 || f.compare(13, 4, ".new") == 0) out << "left: " << f << "\n";
  return out.str();
}
