#pragma once
// A module built only for the host's tests. It is compiled twice, as
// libkorvtestmod.so (with the version record; entry names Testmod...) and
// libkorvtestmod_bare.so (without; entry names Bare...). Each offers three
// windows: <Name>Doc and <Name>List in the document-template form and
// <Name>Frm in the frame-window form; <Name>fm and <Name>Idle are its message
// and idle entry points.
//
// Its windows record what reaches them as dynamic properties of the window:
//   "kind", "dbId", "recordId", "startDate", "searchKinds"  read at creation
//   "events"      QStringList, one "id:a0,a1,a2,a3,a4,a5" per host event
//   "translated"  int, key presses of F5 taken by pre-translation
//   "subDialog"   int, set by a test: the auxiliary dialog the window shows
// and the module counts its InitInstance and OnIdle calls (<Name>Stats).
//
// Set before opening: KORV_TESTMOD_MASK (event mask of the next windows,
// default 0xFFFF), KORV_TESTMOD_KIND (window kind the next windows name
// themselves by), KORV_TESTMOD_FAIL=1 (window creation fails).
//
// <Name>AskHeldPicture(window, held) asks the picture thread, for the
// window, a work of the module's own code that holds the thread until the
// work is asked to stop; held says when it started, and in which order it
// ended and the module was unloaded.
#include <atomic>
#include <future>

class QWidget;

// Window kinds the windows name themselves by.
constexpr int kTestDocKind = 7;    // Bare: 13
constexpr int kTestListKind = 8;   // Bare: 14
constexpr int kTestFrmKind = 2;    // Bare: 4
constexpr int kBareDocKind = 13;
constexpr int kBareListKind = 14;
constexpr int kBareFrmKind = 4;

// <Name>Stats(int* initInstanceCalls, int* idleCalls)
using TestModStatsFn = void (*)(int*, int*);

// What a held picture work and the module's unload tell the test: started
// is set once the work runs; endedAt and unloadedAt take the next number of
// order when the work ends and when the module is unloaded (0: not yet).
struct CHeldPicture {
  std::promise<void> started;
  std::atomic<int> order{0};
  std::atomic<int> endedAt{0};
  std::atomic<int> unloadedAt{0};
};
// <Name>AskHeldPicture(QWidget* window, CHeldPicture* held)
using TestModAskHeldPictureFn = void (*)(QWidget*, CHeldPicture*);
