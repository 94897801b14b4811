/*
 * Serves reads out of a byte array held in memory, asking before each copy whether the thread's
 * work was asked to stop.
 */
#include "PictureDevice.h"

#include "PictureStop.h"

#include <algorithm>
#include <cstring>

CPictureDevice::CPictureDevice(const QByteArray& bytes) : m_bytes(bytes) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 CPictureDevice::size() const { return m_bytes.size(); }

qint64 CPictureDevice::readData(char* data, qint64 maxSize) {
  const qint64 at = pos();
  if (const PictureReadHook hook = PictureReadHookSet()) hook(at);
  // Asked after the hook, so a stop set while the hook holds the read fails that same read.
  if (PictureStopAsked()) return -1;
  const qint64 length = std::min(maxSize, static_cast<qint64>(m_bytes.size()) - at);
  if (length <= 0) return 0;
  std::memcpy(data, m_bytes.constData() + at, static_cast<size_t>(length));
  return length;
}

qint64 CPictureDevice::writeData(const char*, qint64) { return -1; }
