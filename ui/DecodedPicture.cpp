/*
 * Turns picture bytes into a QImage, trying the image library before Qt's reader; the clipboard
 * function picks the bytes and passes them through the same path.
 */
#include "DecodedPicture.h"

#include "Opelix.h"

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QVariant>

QImage DecodedPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  COpelix picture;
  if (const QImage* image = picture.Load(bytes.constData(), static_cast<size_t>(bytes.size()))) return *image;
  // The image library takes the formats pictures come in; bytes it knows
  // and refuses are not tried again elsewhere.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (COpelix::KnowsPicture(data, static_cast<size_t>(bytes.size()))) return {};
  return QImage::fromData(bytes);
}

QImage ClipboardPicture(const QMimeData* data) {
  if (!data || !data->hasImage()) return {};
  for (const char* type : {"image/png", "image/jpeg", "image/bmp", "image/gif"}) {
    const QString name = QString::fromLatin1(type);
    if (!data->hasFormat(name)) continue;
    const QByteArray bytes = data->data(name);
    // The first type with bytes settles the result: if they do not decode, the null image is
    // returned and no later type is tried.
    if (!bytes.isEmpty()) return DecodedPicture(bytes);
  }
  // Reached when none of the four types gave bytes; a variant that holds no image converts to a
  // null one.
  return qvariant_cast<QImage>(data->imageData());
}
