#include "DecodedPicture.h"

#include "InputFile.h"
#include "Opelix.h"
#include "PlainPicture.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

namespace {

// An icon is a small picture; a file many times larger is none.
constexpr size_t kLargestIconFile = 8u << 20;

}  // namespace

QImage DecodedPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  COpelix picture;
  if (const QImage* image = picture.Load(bytes.constData(), static_cast<size_t>(bytes.size()))) return *image;
  // The door takes the formats pictures come in; bytes it knows and
  // refuses are not tried again elsewhere.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (COpelix::KnowsPicture(data, static_cast<size_t>(bytes.size()))) return {};
  return PlainPicture(bytes);
}

QImage DecodedIconFile(const std::string& path, const QSize& shown) {
  if (!shown.isValid() || shown.isEmpty()) return {};
  // The list names the file: it may be a FIFO or a giant, which a reader
  // opened on the path would wait on or read whole.
  std::string read;
  if (ReadInputFile(path, kLargestIconFile, &read) != InputFileStatus::Read || read.empty()) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(read.data());
  // A few bytes may declare millions of pixels within the bound: decoded as
  // a thumbnail, only the shown size is ever held.
  COpelix picture;
  if (const QImage* fitted = picture.LoadThumbNail(data, read.size(), QRect(QPoint(0, 0), shown), COpelix::kFitKeepAspect)) {
    QRect own;
    if (!picture.GetFirstSize(own)) return {};
    const bool fits = own.width() <= shown.width() && own.height() <= shown.height();
    // A small icon is drawn as its file holds it, not blown up.
    if (fits && own.size() != fitted->size()) {
      const QImage* whole = picture.Load(data, read.size());
      return whole ? *whole : QImage();
    }
    return *fitted;
  }
  if (COpelix::KnowsPicture(data, read.size())) return {};
  // The small formats decode through no more than their bytes; only the
  // shrunk picture is kept.
  const QImage plain = PlainPicture(QByteArray::fromRawData(read.data(), static_cast<qsizetype>(read.size())));
  if (plain.isNull() || (plain.width() <= shown.width() && plain.height() <= shown.height())) return plain;
  return plain.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
