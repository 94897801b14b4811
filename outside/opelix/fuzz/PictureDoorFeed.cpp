#include "PictureDoorFeed.h"

#include "DecodedPicture.h"
#include "Opelix.h"
#include "PictureBytes.h"
#include "PictureHeapPeak.h"
#include "PictureWork.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace {

// The most one step of a decoder may count at once (a row of blocks, of
// bytes, of pixels of the widest picture it takes): a decode stops at the
// first step that passes its budget, so its count may lie past the budget
// by that step, and by no more. A sixteenth of the kind's bound is far
// above any step and far below a decode that runs on past its budget.
uint64_t MostStep(EPictureKind kind) { return MostPictureWork(kind) / 16; }

// What the libraries keep beside what the door counts, in blocks the heap
// watch sees (a few rows of samples, the reader's tables): well under a
// megabyte for the widest picture a decoder takes. A copy of a picture
// the door did not count is a picture's worth.
constexpr uint64_t kLibraryOwn = uint64_t{1} << 20;

std::string Verdict(const char* way, EPictureKind kind, EPictureBound bound, uint64_t peak) {
  const CPictureWork work = LastPictureWork();
  const uint64_t most = MostPictureHeld(kind, bound);
  if (work.budget > MostPictureWork(kind, bound))
    return std::string(way) + ": a budget of " + std::to_string(work.budget) + " past the bound";
  if (work.done > work.budget + MostStep(kind))
    return std::string(way) + ": counted " + std::to_string(work.done) + " past its budget of " +
           std::to_string(work.budget);
  // A decoder that refuses a picture for what it would hold records that,
  // and stops without holding it: only one that went on held it.
  if (work.held > most && !work.stopped)
    return std::string(way) + ": held " + std::to_string(work.held) + " bytes, past the bound";
  // Seen from outside: what the heap held while the door decoded never
  // passes what the door counted (every copy of the picture it made among
  // it), nor the bound. A decode beside the door (the small formats) that
  // counts nothing is held to the bound.
  const uint64_t counted = work.held != 0 ? std::min(work.held, most) : most;
  if (peak > counted + kLibraryOwn)
    return std::string(way) + ": the heap held " + std::to_string(peak) + " bytes where the door counted " +
           std::to_string(work.held);
  return {};
}

}  // namespace

std::string FeedPictureDoor(const uint8_t* data, size_t size, bool forecastSkipped) {
  if (!data || size == 0) return {};
  // The only door decode bytes of no kind of the door's reach is an icon's
  // PNG picture.
  EPictureKind kind = PictureKindOf(data, size);
  if (kind == EPictureKind::None) kind = EPictureKind::Png;
  SetPictureForecastSkipped(forecastSkipped);
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::string verdict;
  const auto check = [&](const char* way, EPictureBound bound, auto&& decode) {
    // A decode refused before any decoder saw a byte leaves no record of
    // its own: the last one is cleared so that it is not taken for it.
    KeepLastPictureWork(CPictureWork{});
    uint64_t peak = 0;
    {
      const CHeapPeak heap;
      decode();
      if (heap.Seen()) peak = heap.Peak();
    }
    if (verdict.empty()) verdict = Verdict(way, kind, bound, peak);
  };
  check("thumbnail", EPictureBound::Picture, [&] {
    COpelix picture;
    picture.LoadThumbNail(data, size, QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
  });
  check("load", EPictureBound::Picture, [&] {
    COpelix picture;
    picture.Load(data, size);
  });
  check("handed over", EPictureBound::Picture, [&] { DecodedPicture(bytes); });
  // An icon a list names: held to an icon's bound, whatever it declares.
  check("icon", EPictureBound::Icon, [&] { DecodedIcon(bytes, QSize(32, 32)); });
  SetPictureForecastSkipped(false);
  return verdict;
}
