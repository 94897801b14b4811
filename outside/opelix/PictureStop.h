#pragma once
// Stopping a long decode from outside it.
//
// Decoding the largest pictures the image reader allows takes seconds,
// whether a row at a time here or at a thumbnail's size inside the reader.
// A thread that decodes for others (the program's picture thread) lends
// each of its works a stop flag, for as long as the work runs, through a
// scope on that thread; the row-by-row reads ask it before each row, a
// JPEG decode before each of its steps (JpegRead.h), and the reader's reads
// of the picture's bytes (PictureDevice.h) before each read, and give up at
// once when it is set. A stopped read answers as a
// picture not read, and is never tried again another way; the one who set
// the flag throws the answer away: it is a cancellation, never shown to
// anybody.
//
// Without a scope on the thread (a decode on the window's thread, a test)
// nothing ever asks a read to stop.
#include <atomic>
#include <cstdint>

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

// Called on the reading thread before each step of a decode that goes in
// steps (each row a row-by-row read takes; each row of blocks or of output
// the JPEG library goes through), with the step's number (from 0): how a
// test knows that a read is under way and how far it went, and holds it
// there. None (the default) when null; set it only while no read runs.
using PictureRowHook = void (*)(int row);
void SetPictureRowHook(PictureRowHook hook);
PictureRowHook PictureRowHookSet();

// Called on the reading thread before each read the image reader makes of
// a picture's bytes, with the offset the read starts at: how a test holds a
// decode in the reader under way. None (the default) when null; set it only
// while no read runs.
using PictureReadHook = void (*)(int64_t at);
void SetPictureReadHook(PictureReadHook hook);
PictureReadHook PictureReadHookSet();
