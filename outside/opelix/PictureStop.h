#pragma once
// Stopping a long decode from outside it.
//
// Reading the largest pictures the image reader allows a row at a time
// takes seconds. A thread that decodes for others (the program's picture
// thread) lends each of its works a stop flag, for as long as the work runs,
// through a scope on that thread; the row-by-row reads ask it before each
// row and give up at once when it is set. A stopped read answers as a
// picture not read; the one who set the flag throws the answer away: it is a
// cancellation, never shown to anybody.
//
// Without a scope on the thread (a decode on the window's thread, a test)
// nothing ever asks a read to stop.
#include <atomic>

class CPictureStopScope {
 public:
  // From here to the scope's end, the reads on this thread stop once stop
  // is set. Scopes nest: the inner one's flag is asked while it lasts.
  explicit CPictureStopScope(const std::atomic<bool>& stop);
  ~CPictureStopScope();
  CPictureStopScope(const CPictureStopScope&) = delete;
  CPictureStopScope& operator=(const CPictureStopScope&) = delete;

 private:
  const std::atomic<bool>* m_outer;
};

// True when the flag of this thread's present scope is set.
bool PictureStopAsked();

// Called on the reading thread before each row a row-by-row read takes,
// with the row's number (from 0): how a test knows that a read is under way
// and holds it there. None (the default) when null; set it only while no
// read runs.
using PictureRowHook = void (*)(int row);
void SetPictureRowHook(PictureRowHook hook);
PictureRowHook PictureRowHookSet();
