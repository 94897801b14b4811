#pragma once
// A picture on the clipboard as another program offers it, for the window
// tests of a paste: a file's bytes under their type, and as a picture too,
// which the toolkit decodes from those bytes when asked, as its conversion
// of another program's data does.
#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace opelixtest {

class ForeignPicture : public QMimeData {
 public:
  ForeignPicture(QString type, QByteArray bytes) : m_type(std::move(type)), m_bytes(std::move(bytes)) {}
  QStringList formats() const override { return {m_type, QStringLiteral("application/x-qt-image")}; }

 protected:
  QVariant retrieveData(const QString& type, QMetaType) const override {
    if (type == m_type) return m_bytes;
    if (type == QLatin1String("application/x-qt-image")) return QImage::fromData(m_bytes);
    return {};
  }

 private:
  QString m_type;
  QByteArray m_bytes;
};

}  // namespace opelixtest
