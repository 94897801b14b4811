#include "ClipboardPicture.h"

#include "DecodedPicture.h"

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QSize>
#include <QStringList>
#include <QVariant>

namespace {

QStringList OfferedPictureTypes(const QMimeData& data) {
  QStringList types;
  for (const char* type : {"image/png", "image/jpeg", "image/bmp", "image/gif"}) {
    const QString name = QString::fromLatin1(type);
    if (data.hasFormat(name)) types.append(name);
  }
  for (const QString& type : data.formats()) {
    if (type.startsWith(QLatin1String("image/")) && !types.contains(type)) types.append(type);
  }
  return types;
}

// Another program's data reaches this one as the toolkit's own kind of
// data, which converts what the program offers on request; what this
// program put on the clipboard comes back as the object it made.
bool FromAnotherProgram(const QMimeData& data) { return data.inherits("QInternalMimeData"); }

// The bytes of the first type offered that has any; empty for none.
QByteArray OfferedPictureBytes(const QMimeData& data) {
  for (const QString& type : OfferedPictureTypes(data)) {
    const QByteArray bytes = data.data(type);
    if (!bytes.isEmpty()) return bytes;
  }
  return {};
}

}  // namespace

QImage ClipboardPicture(const QMimeData* data) {
  if (!data || !data->hasImage()) return {};
  const QByteArray bytes = OfferedPictureBytes(*data);
  if (!bytes.isEmpty()) return DecodedPicture(bytes);
  if (FromAnotherProgram(*data)) return {};
  return qvariant_cast<QImage>(data->imageData());
}

bool ClipboardPictureSize(const QMimeData* data, QSize& size) {
  if (!data || !data->hasImage()) return false;
  const QByteArray bytes = OfferedPictureBytes(*data);
  if (!bytes.isEmpty()) return DecodedPictureSize(bytes, size);
  if (FromAnotherProgram(*data)) return false;
  const QImage own = qvariant_cast<QImage>(data->imageData());
  if (own.isNull()) return false;
  size = own.size();
  return true;
}
