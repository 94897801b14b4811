#pragma once
// What each of our decoders (JPEG, PNG, GIF, bitmap) is held to, and how a
// decode ends.
//
// Each counts the work it does in its kind's unit (PictureWork.h) against
// its work budget as it goes, and works out the bytes it will hold from
// what it read before it asks for them: it stops at either bound and
// refuses the picture.
#include <cstdint>

struct CPictureBounds {
  uint64_t work = 0;  // units it may go through (PictureWorkBudget)
  uint64_t held = 0;  // bytes it may hold at once (MostPictureHeld)
};

enum class EPictureRead {
  Made,
  Stopped,  // the thread's work was asked to stop (PictureStop.h)
  Refused,  // past its work budget or the bytes it may hold
  Failed,   // no picture this decoder takes: damaged, or of a kind it has not
};
