#include "ThreadStartWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORV_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORV_TEST_SANITIZED 1
#endif

#ifndef KORV_TEST_SANITIZED
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#endif

namespace korvtest {
namespace {

std::atomic<int> g_started{0};
// The first starter of a thread of ours in the running test (set once per
// test, under g_noted).
std::atomic<bool> g_noted{false};
char g_starter[256];
bool g_unlabelled = false;

bool LabelledThreads() {
  const char* labels = std::getenv("KORV_TEST_LABELS");
  return labels && std::strstr(labels, "threads");
}

class CThreadStartCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    m_before = g_started.load();
    g_noted = false;
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    // Outside CTest (a program run by hand) the labels are not known.
    if (g_started.load() == m_before || !std::getenv("KORV_TEST_LABELS") || LabelledThreads()) return;
    g_unlabelled = true;
    std::fprintf(stderr,
                 "\n%s.%s starts a thread of the suite's own (%s) but has no CTest label \"threads\": name it in "
                 "threads.txt beside it, so that make tsan runs it.\n",
                 test.test_suite_name(), test.name(), g_starter);
  }
  int m_before = 0;
};

}  // namespace

void WatchThreadStarts() { ::testing::UnitTest::GetInstance()->listeners().Append(new CThreadStartCheck); }

int ThreadStartsVerdict(int runResult) { return runResult != 0 ? runResult : g_unlabelled ? 1 : 0; }

#ifndef KORV_TEST_SANITIZED
namespace {

// Whether the object that holds address is the test program or a library
// of this build, and its symbol's name for the message.
bool OursAt(void* address, std::string* name) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return false;
  const std::string object = info.dli_fname;
  if (object.find("libstdc++") != std::string::npos) return false;
  *name = object;
  if (info.dli_sname) {
    int status = 0;
    char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    *name = status == 0 && readable ? readable : info.dli_sname;
    std::free(readable);
  }
  static const std::string self = [] {
    Dl_info mainInfo{};
    return dladdr(reinterpret_cast<void*>(&WatchThreadStarts), &mainInfo) && mainInfo.dli_fname
               ? std::string(mainInfo.dli_fname)
               : std::string();
  }();
  return object == self || object.rfind(KORV_TEST_BUILD_LIB_DIR "/", 0) == 0;
}

// Whether a frame is part of starting a thread for its caller: the C++
// runtime's (std::thread), and Qt's thread start and pool (QThread::start,
// QThreadPool, which a QThread::create or a pool's start in our code come
// through). The first caller past them asked for the thread. Qt's other
// code is not passed over: a thread that Qt starts for work of its own
// (its painting and picture scaling fill with its pool, its file dialogs
// read file information on a thread) begins in Qt, whoever called Qt.
bool PassedOver(const Dl_info& info) {
  if (std::strstr(info.dli_fname, "libstdc++")) return true;
  if (!std::strstr(info.dli_fname, "libQt6Core") || !info.dli_sname) return false;
  for (const char* start : {"_ZN7QThread5start", "_ZN11QThreadPool", "_ZN18QThreadPoolPrivate"})
    if (std::strncmp(info.dli_sname, start, std::strlen(start)) == 0) return true;
  return false;
}

// caller: the return address of pthread_create, where the frames of the
// code that started the thread begin.
void NoteStart(void* caller) {
  void* frames[24];
  const int n = backtrace(frames, 24);
  int i = 0;
  while (i < n && frames[i] != caller) ++i;
  // The thread start's own frames are passed over; the first caller past
  // them decides.
  for (; i < n; ++i) {
    Dl_info info{};
    if (dladdr(frames[i], &info) && info.dli_fname && PassedOver(info)) continue;
    std::string name;
    if (!OursAt(frames[i], &name)) return;
    if (!g_noted.exchange(true)) std::snprintf(g_starter, sizeof g_starter, "%s", name.c_str());
    g_started.fetch_add(1);
    return;
  }
}

}  // namespace
}  // namespace korvtest

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  korvtest::NoteStart(__builtin_return_address(0));
  return next(thread, attr, start, arg);
}
#else
}  // namespace korvtest
#endif
