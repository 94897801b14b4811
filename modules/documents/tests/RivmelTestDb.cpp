/*
 * Encodes a plain red image as JPEG bytes in memory, with no temporary file.
 */
#include "RivmelTestDb.h"

#include <QBuffer>
#include <QImage>

namespace rivmeltest {

// toStdString copies by length, so zero bytes inside the JPEG survive.
std::string RivmelDb::Jpeg(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

}  // namespace rivmeltest
