#include "PictureHeader.h"

#include "InputFile.h"
#include "JpegRead.h"
#include "PictureBytes.h"
#include "PictureCost.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace {

// Far past any header but a JPEG's, whose segments before its frame may
// take megabytes (colour profiles, previews): that one is read by seeking.
constexpr size_t kHeadBytes = 64u << 10;

// The open file as a device the JPEG library reads and seeks in, each read
// at its offset, the file never read past what is asked.
class CHeaderDevice : public QIODevice {
 public:
  explicit CHeaderDevice(const CInputFile& file) : m_file(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  qint64 size() const override { return static_cast<qint64>(m_file.Size()); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 length = std::min(maxSize, size() - pos());
    if (length <= 0) return 0;
    return m_file.ReadAt(static_cast<uint64_t>(pos()), data, static_cast<size_t>(length)) ? length : -1;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const CInputFile& m_file;
};

}  // namespace

namespace {

// A size as a decode gives it: a picture stored on its side comes upright.
QSize Upright(const QSize& own, QImageIOHandler::Transformations turn) {
  return turn & QImageIOHandler::TransformationRotate90 ? own.transposed() : own;
}

// The size a PNG's, a bitmap's or a GIF's header declares, from the first
// bytes of its file.
bool DeclaredSize(EPictureKind kind, const unsigned char* head, size_t size, QSize& declared) {
  CPictureCost cost;
  if (!PictureCostOf(kind, head, size, QSize(), cost) || cost.declared.isEmpty()) return false;
  declared = cost.declared;
  return true;
}

}  // namespace

bool ReadPictureFileSize(const CInputFile& file, QSize& size) {
  std::vector<unsigned char> head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kHeadBytes)));
  if (head.empty() || !file.ReadAt(0, head.data(), head.size())) return false;
  const EPictureKind kind = PictureKindOf(head.data(), head.size());
  if (kind == EPictureKind::None) return false;
  if (kind == EPictureKind::Jpeg) {
    CHeaderDevice device(file);
    QSize own;
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
    if (!ReadJpegHeader(device, own, turn)) return false;
    size = Upright(own, turn);
    return true;
  }
  return DeclaredSize(kind, head.data(), head.size(), size);
}

bool ReadPictureSize(const QByteArray& bytes, QSize& size) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto length = static_cast<size_t>(bytes.size());
  const EPictureKind kind = PictureKindOf(data, length);
  if (kind == EPictureKind::None) return false;
  if (kind == EPictureKind::Jpeg) {
    QSize own;
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
    if (!ReadJpegHeader(bytes, own, turn)) return false;
    size = Upright(own, turn);
    return true;
  }
  return DeclaredSize(kind, data, length, size);
}
