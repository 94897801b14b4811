#pragma once
// CPictureDevice: a picture's bytes as the image reader reads them, for
// decodes that may be asked to stop (PictureStop.h).
//
// The readers read their file as they decode it (PNG and GIF a chunk at a
// time, JPEG a few kilobytes, BMP a row): a picture of 30000 x 30000 pixels
// decoded at a thumbnail's size spends seconds inside the reader, between
// reads that come every few milliseconds. Once the work reading is asked to
// stop, every read here fails, and the reader gives up at its next read as
// it gives up on a file cut short.
//
// It is a plain device, not a QBuffer: the JPEG reader takes a QBuffer's
// bytes straight from its memory, past every read.
#include <QByteArray>
#include <QIODevice>

class CPictureDevice : public QIODevice {
 public:
  // Opened for reading, unbuffered (each of the reader's reads comes here);
  // bytes may share memory that must outlive the device.
  explicit CPictureDevice(const QByteArray& bytes);

  qint64 size() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 maxSize) override;

 private:
  QByteArray m_bytes;
};
