#pragma once
// What our own GIF and bitmap decoders are held to, and how a decode ends.
//
// Each counts the pixels it makes (PictureWork.h) against its work budget,
// a string of codes or a row at a time, before it makes them, and works out
// the bytes it will hold from what it read before it asks for them: it
// stops short of either bound, never past it, and refuses the picture.
#include <cstdint>

struct CPictureBounds {
  uint64_t work = 0;  // pixels it may make (PictureWorkBudget)
  uint64_t held = 0;  // bytes it may hold at once (MostPictureHeld)
};

enum class EPictureRead {
  Made,
  Stopped,  // the thread's work was asked to stop (PictureStop.h)
  Refused,  // past its work budget or the bytes it may hold
  Failed,   // no picture this decoder takes: damaged, or of a kind it has not
};
