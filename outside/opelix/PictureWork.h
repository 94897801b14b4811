#pragma once
// What a decode may do and what it did, counted by the decoder itself.
//
// The forecast (PictureCost.h) is a walk over a picture's bytes before any
// decoder sees them; a decoder reads the same bytes its own way, and a file
// that lies in a way the walk does not foresee could make it do far more.
// So every decoder behind the door counts the work it does as it does it,
// in its kind's unit (a JPEG's block visits, a PNG's row bytes, a GIF's or
// a bitmap's pixels), against a budget: the forecast, never more
// than the bound. A decode past its budget stops there and answers as a
// picture refused. The count is the same on any machine under any load.
#include "PictureBytes.h"

#include <cstdint>

struct CPictureCost;

// What one decode went through and what it was held to.
struct CPictureWork {
  uint64_t budget = 0;   // units it may go through
  uint64_t done = 0;     // units counted
  uint64_t held = 0;     // the most bytes it asked to hold at once
  bool stopped = false;  // ended at its budget or its held bound
};

// The bound of work of a kind, in its unit, and of bytes held at once.
uint64_t MostPictureWork(EPictureKind kind);
uint64_t MostPictureHeld(EPictureKind kind);

// The budget a decode of that cost is held to: its forecast, at most the
// bound; the bound itself while the forecast is skipped (below).
uint64_t PictureWorkBudget(EPictureKind kind, const CPictureCost& cost);

// The last decode on the calling thread, as it ended: how a test or the
// fuzzing oracle sees that a decode kept to its budget.
CPictureWork LastPictureWork();
void KeepLastPictureWork(const CPictureWork& work);

// While set, the door takes no forecast: every picture it can read is
// handed to its decoder as if its walk had foreseen nothing past the bound,
// and each decoder is held to the bound by its own count alone. How a test
// shows that the bound holds for a file whose walk is wrong in a way nobody
// has found yet. Set it only while no decode runs.
void SetPictureForecastSkipped(bool skipped);
bool PictureForecastSkipped();
