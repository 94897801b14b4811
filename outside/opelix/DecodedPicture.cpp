#include "DecodedPicture.h"

#include "InputFile.h"
#include "Opelix.h"
#include "PictureShrink.h"
#include "PlainPicture.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

namespace {

// An icon is a small picture; a file many times larger is none.
constexpr size_t kLargestIconFile = 8u << 20;

bool DoorKnows(const QByteArray& bytes) {
  return COpelix::KnowsPicture(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

QImage DecodedPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  COpelix picture;
  if (const QImage* image = picture.Load(bytes.constData(), static_cast<size_t>(bytes.size()))) return *image;
  // The door takes the formats pictures come in; bytes it knows and
  // refuses are not tried again elsewhere.
  if (DoorKnows(bytes)) return {};
  return PlainPicture(bytes);
}

bool DecodedPictureSize(const QByteArray& bytes, QSize& size) {
  if (bytes.isEmpty()) return false;
  if (DoorKnows(bytes)) return COpelix::ReadFirstSize(bytes.constData(), static_cast<size_t>(bytes.size()), size);
  const QSize plain = PlainPictureSize(bytes);
  if (!plain.isValid() || plain.isEmpty()) return false;
  size = plain;
  return true;
}

QImage DecodedIcon(const QByteArray& bytes, const QSize& shown) {
  if (bytes.isEmpty() || !shown.isValid() || shown.isEmpty()) return {};
  // A few bytes may declare millions of pixels: the door decodes an icon
  // within an icon's bound, straight at the shown size, so that only the
  // shown size is ever held.
  COpelix picture;
  if (const QImage* icon = picture.LoadIcon(bytes.constData(), static_cast<size_t>(bytes.size()), shown)) return *icon;
  if (DoorKnows(bytes)) return {};
  // The small formats decode through no more than their bytes, within an
  // icon's bound; only the shrunk picture is kept. A palette picture is
  // shrunk in its true colours, each pixel the average of those it covers,
  // never dithered back into its palette.
  const QImage plain = PlainPicture(bytes, EPictureBound::Icon);
  if (plain.isNull() || (plain.width() <= shown.width() && plain.height() <= shown.height())) return plain;
  return ShrinkToTrueColour(plain, plain.size().scaled(shown, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
}

QImage DecodedIconFile(const std::string& path, const QSize& shown) {
  if (!shown.isValid() || shown.isEmpty()) return {};
  // The list names the file: it may be a FIFO or a giant, which a reader
  // opened on the path would wait on or read whole.
  std::string read;
  if (ReadInputFile(path, kLargestIconFile, &read) != InputFileStatus::Read || read.empty()) return {};
  return DecodedIcon(QByteArray::fromRawData(read.data(), static_cast<qsizetype>(read.size())), shown);
}
