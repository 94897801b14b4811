#include "Opelix.h"

#include "BmpRead.h"
#include "GifRead.h"
#include "InputFile.h"
#include "JpegRead.h"
#include "PictureBytes.h"
#include "PictureCost.h"
#include "PictureHeader.h"
#include "PictureShrink.h"
#include "PictureStop.h"
#include "PictureWork.h"
#include "PngRead.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageIOHandler>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Qualities tried at each size before the size is lowered.
constexpr int kQualities[] = {85, 70, 55, 40, 25, 10};

// Every picture is held in one of two 32-bit forms, whatever depth the
// file stored it in (a palette of 1 to 8 bits, grey, grey with alpha, 16
// bits a channel): scaled, cut out or drawn, a palette or grey picture
// keeps its true colours only once it is out of its palette. Opaque ones
// take the form the screen draws fastest; see-through ones keep their alpha.
QImage::Format TrueColourFormat(const QImage& image) {
  return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QImage TrueColour(const QImage& image) {
  if (image.isNull()) return image;
  const QImage::Format format = TrueColourFormat(image);
  return image.format() == format ? image : image.convertToFormat(format);
}

// What a decode is asked for: with a valid fit, the picture only at the
// size that fits it (keeping the aspect ratio), smaller or, unless kept at
// most its own, larger; and the bound it is held to (PictureWork.h).
struct CDecodeAsk {
  QSize fit;
  bool enlarge = true;
  EPictureBound bound = EPictureBound::Picture;
};

// Each decode that reached a decoder is added to the thread's tally as it
// ended, whichever way it ends.
class CTallyScope {
 public:
  CTallyScope() = default;
  ~CTallyScope() { TallyPictureDecode(LastPictureWork()); }
  CTallyScope(const CTallyScope&) = delete;
  CTallyScope& operator=(const CTallyScope&) = delete;
};

// What the door holds after its decoder is done, beside the picture the
// decoder made (its bytes held, the file's for a JPEG as its decoder
// counts them): the decode's count takes it too, and past the bound the
// picture is refused before the copy is made.
bool HoldAlso(uint64_t held, uint64_t most) {
  CPictureWork work = LastPictureWork();
  work.held = std::max(work.held, held);
  if (held > most) work.stopped = true;
  KeepLastPictureWork(work);
  return held <= most;
}

uint64_t BytesOf(const QSize& size) {
  return static_cast<uint64_t>(std::max(0, size.width())) * static_cast<uint64_t>(std::max(0, size.height())) * 4;
}

// Decodes a picture as asked. first gets the picture's own size: the
// decoded one, or when scaled the header's, turned as its orientation tag
// says.
bool Decode(const QByteArray& bytes, const CDecodeAsk& ask, QImage& picture, QSize& first) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const size_t size = static_cast<size_t>(bytes.size());
  const QSize& fit = ask.fit;
  // A picture refused before any decoder runs did no work: what the last
  // decode did is not left standing for it.
  KeepLastPictureWork(CPictureWork{});
  const EPictureKind kind = PictureKindOf(data, size);
  if (kind == EPictureKind::None || !PictureBytesComplete(kind, data, size)) return false;
  const CTallyScope tally;
  // What the decode will cost, told from the header before any decoder
  // reads a byte: a picture past the bound is refused at once, however few
  // bytes declare it.
  // (A test or the fuzzer may skip the forecast, to show that each decoder
  // holds itself to the bound by its own count: PictureWork.h.)
  CPictureCost cost;
  if (!PictureForecastSkipped() &&
      (!PictureCostOf(kind, data, size, fit, cost) || !PictureCostBearable(kind, cost, ask.bound)))
    return false;
  // The header's size is the stored one; a picture stored on its side is
  // turned as it decodes, so the fit is worked out on the turned size.
  // Every kind's header is read by our own readers: a JPEG's past the
  // comment and colour profile segments the image reader kept (JpegRead.h),
  // a GIF's without reading its whole file, a top-down bitmap's height
  // upright.
  QSize own;
  QImageIOHandler::Transformations how = QImageIOHandler::TransformationNone;
  if (kind == EPictureKind::Jpeg) {
    if (!ReadJpegHeader(bytes, own, how)) return false;
  } else if (kind == EPictureKind::Png) {
    // Never turned: the reader did not apply a PNG's orientation block.
    CPngHeader header;
    if (!ReadPngHeader(data, size, header)) return false;
    own = QSize(static_cast<int>(header.width), static_cast<int>(header.height));
  } else if (kind == EPictureKind::Gif) {
    if (!ReadGifSize(bytes, own)) return false;
  } else {
    if (!ReadBmpSize(bytes, own)) return false;
  }
  if (!own.isValid() || own.isEmpty()) return false;
  const bool turned = how & QImageIOHandler::TransformationRotate90;
  if (turned) own.transpose();
  const bool fits = fit.isValid() && own.width() <= fit.width() && own.height() <= fit.height();
  const QSize shown = !fit.isValid()         ? QSize()
                      : fits && !ask.enlarge ? own
                                             : own.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  const bool shrinks = shown.isValid() && shown.width() <= own.width() && shown.height() <= own.height();
  // A work asked to stop while the header was read decodes nothing.
  if (PictureStopAsked()) return false;
  // Every decoder is held to the work its walk foresaw, at most the bound,
  // by its own count: a file it reads otherwise than the walk did stops
  // there (PictureWork.h).
  const CPictureBounds bounds{PictureWorkBudget(kind, cost, ask.bound), MostPictureHeld(kind, ask.bound)};
  QImage image;
  bool decodedScaled = false;
  if (kind == EPictureKind::Jpeg) {
    // Decoded straight at a smaller size from its frequency blocks, by our
    // own read of the JPEG library, which stops anywhere, and turned as it
    // decodes (JpegRead.h); then brought to the shown size below.
    const QSize stored = shrinks ? (turned ? shown.transposed() : shown) : QSize();
    if (ReadJpeg(bytes, stored, how, bounds, image) != EPictureRead::Made) return false;
  } else if (kind == EPictureKind::Png) {
    // By our own read of libpng, which inflates the rows and nothing else,
    // counts them against the same budget as they come, and streams them
    // into the shown size, holding one row (PngRead.h).
    if (ReadPng(bytes, shrinks ? shown : QSize(), bounds, image) != EPictureRead::Made) return false;
    decodedScaled = shrinks;
  } else {
    // A GIF or a bitmap by our own readers, straight into the shown size as
    // their rows come (GifRead.h, BmpRead.h), each counting the pixels it
    // makes against the same budget.
    const QSize into = shrinks ? shown : QSize();
    const EPictureRead read =
        kind == EPictureKind::Gif ? ReadGif(bytes, into, bounds, image) : ReadBmp(bytes, into, bounds, image);
    if (read != EPictureRead::Made) return false;
    decodedScaled = shrinks;
  }
  // Stopped, the reader fails, or (a JPEG) fills the rest with grey: either
  // way the picture is thrown away, not tried again.
  if (image.isNull() || PictureStopAsked()) return false;
  // Every decoder hands over its picture in its true colours; what is done
  // to it here is counted with the decode, copy by copy.
  const uint64_t made = (kind == EPictureKind::Jpeg ? static_cast<uint64_t>(size) : 0) + BytesOf(image.size());
  const uint64_t widened = image.format() == TrueColourFormat(image) ? 0 : BytesOf(image.size());
  if (shown.isValid() && !decodedScaled && image.size() != shown) {
    const bool down = shown.width() <= image.width() && shown.height() <= image.height();
    const uint64_t held = made + (down ? ShrinkToTrueColourHeld(image.size(), shown) : widened + BytesOf(shown));
    if (!HoldAlso(held, bounds.held)) return false;
    image = down ? ShrinkToTrueColour(image, shown)
                 : TrueColour(image).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    if (!HoldAlso(made + widened, bounds.held)) return false;
    image = TrueColour(image);
  }
  if (image.isNull()) return false;
  first = fit.isValid() ? own : image.size();
  picture = std::move(image);
  return true;
}

// A picture file is read whole before it is decoded: only a regular file
// (opened without waiting, so a FIFO by the name is refused), and only up
// to a size far past any photograph; what its header declares is bounded
// before it is decoded (PictureCost.h).
constexpr size_t kLargestPictureFile = 128u << 20;

// The file is held once: bytes looks into read, which the caller keeps
// past it.
bool ReadFile(const char* path, std::string& read, QByteArray& bytes) {
  if (!path || !*path) return false;
  if (ReadInputFile(path, kLargestPictureFile, &read) != InputFileStatus::Read) return false;
  bytes = QByteArray::fromRawData(read.data(), static_cast<qsizetype>(read.size()));
  return true;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setOptimizedWrite(true);
  if (!writer.write(image)) return {};
  return bytes;
}

}  // namespace

COpelix::COpelix() = default;
COpelix::~COpelix() = default;

const QImage* COpelix::Hold(QImage picture, QSize firstSize) {
  picture = TrueColour(picture);
  if (picture.isNull()) return Drop();
  m_picture = std::move(picture);
  m_firstSize = firstSize;
  return &m_picture;
}

const QImage* COpelix::Drop() {
  m_picture = QImage();
  m_firstSize = QSize();
  return nullptr;
}

const QImage* COpelix::Load(const void* data, size_t length) {
  if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return Drop();
  const QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QImage picture;
  QSize first;
  if (!Decode(bytes, CDecodeAsk{}, picture, first)) return Drop();
  return Hold(std::move(picture), first);
}

const QImage* COpelix::Load(const char* path) {
  std::string read;
  QByteArray bytes;
  QImage picture;
  QSize first;
  if (!ReadFile(path, read, bytes) || !Decode(bytes, CDecodeAsk{}, picture, first)) return Drop();
  return Hold(std::move(picture), first);
}

const QImage* COpelix::Load(const QImage& image) {
  if (image.isNull()) return Drop();
  return Hold(image, image.size());
}

const QImage* COpelix::LoadThumbNail(const char* path, const QRect& cell, int mode) {
  if (mode != kFitKeepAspect || cell.isEmpty()) return Drop();
  std::string read;
  QByteArray bytes;
  QImage picture;
  QSize first;
  if (!ReadFile(path, read, bytes) || !Decode(bytes, CDecodeAsk{cell.size()}, picture, first)) return Drop();
  return Hold(std::move(picture), first);
}

const QImage* COpelix::LoadThumbNail(const void* data, size_t length, const QRect& cell, int mode) {
  if (mode != kFitKeepAspect || cell.isEmpty()) return Drop();
  if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return Drop();
  const QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QImage picture;
  QSize first;
  if (!Decode(bytes, CDecodeAsk{cell.size()}, picture, first)) return Drop();
  return Hold(std::move(picture), first);
}

const QImage* COpelix::LoadIcon(const void* data, size_t length, const QSize& shown) {
  if (shown.isValid() && shown.isEmpty()) return Drop();
  if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return Drop();
  const QByteArray bytes =
      QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length));
  QImage picture;
  QSize first;
  if (!Decode(bytes, CDecodeAsk{shown, false, EPictureBound::Icon}, picture, first)) return Drop();
  return Hold(std::move(picture), first);
}

bool COpelix::KnowsPicture(const void* data, size_t length) {
  return data && PictureKindOf(static_cast<const unsigned char*>(data), length) != EPictureKind::None;
}

bool COpelix::ReadFirstSize(const char* path, QSize& size) {
  if (!path || !*path) return false;
  CInputFile file;
  if (file.Open(path) != InputFileStatus::Read || file.Size() > kLargestPictureFile) return false;
  return ReadPictureFileSize(file, size);
}

bool COpelix::ReadFirstSize(const void* data, size_t length, QSize& size) {
  if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return false;
  return ReadPictureSize(QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(length)), size);
}

bool COpelix::GetFirstSize(QRect& size) const {
  if (m_picture.isNull()) return false;
  size = QRect(QPoint(0, 0), m_firstSize);
  return true;
}

bool COpelix::ZoomInOut(const QRect& into, int mode) {
  if (mode != kFitKeepAspect || m_picture.isNull() || into.isEmpty()) return false;
  const QSize size = m_picture.size().scaled(into.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  if (size == m_picture.size()) return true;
  QImage scaled = m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (scaled.isNull()) return false;
  m_picture = std::move(scaled);
  return true;
}

std::vector<uint8_t> COpelix::Save(int limit, const QRect& region, int format) const {
  if (format != kSaveJpeg || limit <= 0 || m_picture.isNull()) return {};
  const QRect part = region.isEmpty() ? m_picture.rect() : region.intersected(m_picture.rect());
  if (part.isEmpty()) return {};
  // JPEG keeps no transparency: see-through parts become white, not black.
  QImage whole(part.size(), QImage::Format_RGB32);
  if (whole.isNull()) return {};
  whole.fill(Qt::white);
  {
    QPainter painter(&whole);
    painter.drawImage(QPoint(0, 0), m_picture, part);
  }
  QImage image = whole;
  double scale = 1.0;
  for (;;) {
    qsizetype smallest = 0;
    for (const int quality : kQualities) {
      const QByteArray bytes = EncodeJpeg(image, quality);
      if (bytes.isEmpty()) return {};
      if (bytes.size() <= limit) return std::vector<uint8_t>(bytes.begin(), bytes.end());
      smallest = bytes.size();
    }
    if (image.width() == 1 && image.height() == 1) return {};
    // Shrinks by how far the lowest quality missed (bytes go roughly with
    // the area), and by a quarter at least so that the loop ends; each size
    // is taken from the part's, so rounding never drifts the aspect ratio.
    scale *= std::min(0.75, std::sqrt(static_cast<double>(limit) / static_cast<double>(smallest)));
    const QSize next(std::max(1, static_cast<int>(std::lround(part.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(part.height() * scale))));
    image = whole.scaled(next, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull()) return {};
  }
}

void COpelix::Draw(QPainter& painter, const QSize& area, int centreX, int centreY) const {
  if (m_picture.isNull() || area.isEmpty()) return;
  const int x = centreX ? (area.width() - m_picture.width()) / 2 : 0;
  const int y = centreY ? (area.height() - m_picture.height()) / 2 : 0;
  painter.save();
  painter.setClipRect(QRect(QPoint(0, 0), area), Qt::IntersectClip);
  painter.drawImage(x, y, m_picture);
  painter.restore();
}

QRect COpelix::GetFaceRect(const QPoint& point) const {
  return QRect(point.x() - 40, point.y() - 30, 80, 60);
}
