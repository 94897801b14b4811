#include "DecodedPicture.h"

#include "InputFile.h"
#include "Opelix.h"
#include "PlainPicture.h"

#include <QByteArray>
#include <QImage>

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

QImage DecodedIconFile(const std::string& path) {
  // The list names the file: it may be a FIFO or a giant, which a reader
  // opened on the path would wait on or read whole.
  std::string bytes;
  if (ReadInputFile(path, kLargestIconFile, &bytes) != InputFileStatus::Read) return {};
  return DecodedPicture(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
