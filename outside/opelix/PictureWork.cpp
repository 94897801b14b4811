/*
 * Sets how much work and memory a decode may use, and keeps what decodes report having used. The
 * work bound depends on the kind, is cut down for icons, and caps the forecast to give the budget.
 * The last decode's record and the running tally are kept per thread, while the switch that skips
 * the forecast is shared by all threads.
 */
#include "PictureWork.h"

#include "PictureCost.h"

#include <algorithm>
#include <atomic>

namespace {

thread_local CPictureWork t_last;
thread_local CPictureTally t_tally;
std::atomic<bool> s_skipped{false};

}  // namespace

uint64_t MostPictureWork(EPictureKind kind, EPictureBound bound) {
  uint64_t most = 0;
  switch (kind) {
    case EPictureKind::Jpeg: most = kMostJpegBlocks; break;
    case EPictureKind::Png: most = kMostPngRowBytes; break;
    case EPictureKind::Gif:
    case EPictureKind::Bmp: most = kMostPixelsMade; break;
    // The bound stays 0 here, and so does a budget made from it.
    case EPictureKind::None: break;
  }
  return bound == EPictureBound::Icon ? most / kIconShareOfPicture : most;
}

uint64_t MostPictureHeld(EPictureKind, EPictureBound bound) {
  return bound == EPictureBound::Icon ? kMostPictureHeld / kIconShareOfPicture : kMostPictureHeld;
}

uint64_t PictureWorkBudget(EPictureKind kind, const CPictureCost& cost, EPictureBound bound) {
  const uint64_t most = MostPictureWork(kind, bound);
  return PictureForecastSkipped() ? most : std::min(cost.work, most);
}

CPictureWork LastPictureWork() { return t_last; }

void KeepLastPictureWork(const CPictureWork& work) { t_last = work; }

CPictureTally PictureTally() { return t_tally; }

void TallyPictureDecode(const CPictureWork& work) {
  ++t_tally.decodes;
  t_tally.done += work.done;
}

void SetPictureForecastSkipped(bool skipped) { s_skipped.store(skipped); }

bool PictureForecastSkipped() { return s_skipped.load(std::memory_order_relaxed); }
