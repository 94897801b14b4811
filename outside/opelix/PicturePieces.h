#pragma once
// CPicturePieces: a picture's bytes taken one at a time, in order, from a
// given offset, read through its stoppable device (PictureDevice.h) a piece
// at a time: what a decoder of coded data (a GIF's LZW codes, a bitmap's
// runs) reads, so that a stop asked meanwhile ends it at its next read.
#include <QtGlobal>

#include <cstddef>

class CPictureDevice;

class CPicturePieces {
 public:
  CPicturePieces(CPictureDevice& device, qint64 at);

  // The next byte; false at the bytes' end, or when the read failed
  // because the work was asked to stop (then Stopped()).
  bool Next(unsigned char& byte) {
    if (m_at == m_have && !Fill()) return false;
    byte = m_piece[m_at++];
    return true;
  }
  bool Stopped() const { return m_stopped; }

 private:
  bool Fill();

  static constexpr size_t kPiece = 4096;
  CPictureDevice& m_device;
  unsigned char m_piece[kPiece];
  size_t m_at = 0, m_have = 0;
  bool m_ended = false;  // no more bytes come, whyever
  bool m_stopped = false;
};
