/*
 * Refills a piece buffer from the device whenever Next has used it up.
 */
#include "PicturePieces.h"

#include "PictureDevice.h"
#include "PictureStop.h"

CPicturePieces::CPicturePieces(CPictureDevice& device, qint64 at) : m_device(device) { m_device.seek(at); }

bool CPicturePieces::Fill() {
  if (m_ended) return false;
  const qint64 got = m_device.read(reinterpret_cast<char*>(m_piece), static_cast<qint64>(kPiece));
  if (got <= 0) {
    m_ended = true;
    // Only a failed read can count as a stop; a read of 0 is the plain end.
    m_stopped = got < 0 && PictureStopAsked();
    return false;
  }
  m_at = 0;
  m_have = static_cast<size_t>(got);
  return true;
}
