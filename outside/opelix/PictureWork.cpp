#include "PictureWork.h"

#include "PictureCost.h"

#include <algorithm>
#include <atomic>

namespace {

thread_local CPictureWork t_last;
std::atomic<bool> s_skipped{false};

}  // namespace

uint64_t MostPictureWork(EPictureKind kind) {
  switch (kind) {
    case EPictureKind::Jpeg: return kMostJpegBlocks;
    case EPictureKind::Png: return kMostPngRowBytes;
    case EPictureKind::Gif:
    case EPictureKind::Bmp: return kMostPixelsMade;
    case EPictureKind::None: break;
  }
  return 0;
}

uint64_t MostPictureHeld(EPictureKind) {
  return kMostPictureHeld;
}

uint64_t PictureWorkBudget(EPictureKind kind, const CPictureCost& cost) {
  const uint64_t most = MostPictureWork(kind);
  return PictureForecastSkipped() ? most : std::min(cost.work, most);
}

CPictureWork LastPictureWork() { return t_last; }

void KeepLastPictureWork(const CPictureWork& work) { t_last = work; }

void SetPictureForecastSkipped(bool skipped) { s_skipped.store(skipped); }

bool PictureForecastSkipped() { return s_skipped.load(std::memory_order_relaxed); }
