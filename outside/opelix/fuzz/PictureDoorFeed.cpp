#include "PictureDoorFeed.h"

#include "DecodedPicture.h"
#include "Opelix.h"
#include "PictureBytes.h"
#include "PictureWork.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace {

// The most one step of a decoder may count at once (a row of blocks, of
// bytes, of pixels of the widest picture it takes): a decode stops at the
// first step that passes its budget, so its count may lie past the budget
// by that step, and by no more. A sixteenth of the kind's bound is far
// above any step and far below a decode that runs on past its budget.
uint64_t MostStep(EPictureKind kind) { return MostPictureWork(kind) / 16; }

std::string Verdict(const char* way, EPictureKind kind) {
  const CPictureWork work = LastPictureWork();
  if (work.done > work.budget + MostStep(kind))
    return std::string(way) + ": counted " + std::to_string(work.done) + " past its budget of " +
           std::to_string(work.budget);
  // A decoder that refuses a picture for what it would hold records that,
  // and stops without holding it: only one that went on held it.
  if (work.held > MostPictureHeld(kind) && !work.stopped)
    return std::string(way) + ": held " + std::to_string(work.held) + " bytes, past the bound";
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
  std::string verdict;
  const auto check = [&](const char* way, auto&& decode) {
    // A decode refused before any decoder saw a byte leaves no record of
    // its own: the last one is cleared so that it is not taken for it.
    KeepLastPictureWork(CPictureWork{});
    decode();
    if (verdict.empty()) verdict = Verdict(way, kind);
  };
  check("thumbnail", [&] {
    COpelix picture;
    picture.LoadThumbNail(data, size, QRect(0, 0, 96, 96), COpelix::kFitKeepAspect);
  });
  check("load", [&] {
    COpelix picture;
    picture.Load(data, size);
  });
  check("handed over", [&] {
    DecodedPicture(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  });
  SetPictureForecastSkipped(false);
  return verdict;
}
