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

// What a decode is for, which sets its bound: a picture (a photo, a
// scanned page, a face, a document's thumbnail), or an icon that a list
// names by its file (a launcher entry's, a Send To target's) and decodes as
// it shows it, on the window's thread, one for each file it names. An
// icon's bound is a thirty-second of a picture's, in work and in bytes
// held: where a picture's lets through a photo of 8000 x 6000, an icon's
// lets through a picture of some 1400 x 1000, past the largest icon a
// theme draws, and a list of a hundred such files costs what three photos
// do. An icon file that would cost more shows no picture of its own.
enum class EPictureBound { Picture, Icon };
inline constexpr uint64_t kIconShareOfPicture = 32;

// The bound of work of a kind, in its unit, and of bytes held at once.
uint64_t MostPictureWork(EPictureKind kind, EPictureBound bound = EPictureBound::Picture);
uint64_t MostPictureHeld(EPictureKind kind, EPictureBound bound = EPictureBound::Picture);

// The budget a decode of that cost is held to: its forecast, at most the
// bound; the bound itself while the forecast is skipped (below).
uint64_t PictureWorkBudget(EPictureKind kind, const CPictureCost& cost, EPictureBound bound = EPictureBound::Picture);

// The last decode on the calling thread, as it ended: how a test or the
// fuzzing oracle sees that a decode kept to its budget.
CPictureWork LastPictureWork();
void KeepLastPictureWork(const CPictureWork& work);

// Every picture handed to a decoder on the calling thread since it began,
// added up: how many, and the units they counted (each in its kind's unit;
// the small formats beside the door in pixels). How a test sees what a
// window's pictures cost it in all, and that a picture it keeps is not
// decoded again.
struct CPictureTally {
  uint64_t decodes = 0;
  uint64_t done = 0;
};
CPictureTally PictureTally();
// Adds one decode that went through work.
void TallyPictureDecode(const CPictureWork& work);

// While set, the door takes no forecast: every picture it can read is
// handed to its decoder as if its walk had foreseen nothing past the bound,
// and each decoder is held to the bound by its own count alone. How a test
// shows that the bound holds for a file whose walk is wrong in a way nobody
// has found yet. Set it only while no decode runs.
void SetPictureForecastSkipped(bool skipped);
bool PictureForecastSkipped();
