#pragma once
// Which tests start threads of the suite's own, so that `make tsan` runs
// every one of them under ThreadSanitizer.
//
// A test that starts a thread of ours (a worker, a drain, the picture
// thread, a thread of its own) carries the CTest label "threads": the
// threads.txt beside it names it (cmake/Korvastel.cmake), and CTest then
// tells the test through KORV_TEST_LABELS. In a plain build
// the test programs watch every thread started (pthread_create is answered
// here first) and take a thread for ours when the first caller past the
// thread start of the C++ runtime or of Qt (QThread::start, its thread
// pool) lies in the test program or in a library of this build: a QThread
// or a pool thread that our code starts is ours as a std::thread is. The
// threads Qt starts for work of its own (painting, picture scaling, the file
// dialogs' file information), the sound server's and the other system
// libraries' are not. A test run by CTest that starts one of ours without the label fails
// and names the code that started it. Under the sanitizers, whose runtimes
// answer pthread_create themselves, nothing is watched.
namespace korvtest {

// Registers the watch with the test run. Called by the mains.
void WatchThreadStarts();
// The program's exit code: the run's own, or 1 when a test started a
// thread of ours without the label.
int ThreadStartsVerdict(int runResult);

}  // namespace korvtest
