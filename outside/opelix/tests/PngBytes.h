#pragma once
// libpng's writer into bytes in memory, for tests that write PNGs Qt's
// writer does not (16 bits a channel row by row, a header declaring more
// rows than are stored).
#include <png.h>

#include <QByteArray>

namespace opelixtest {

// png_set_write_fn(png, &bytes, AppendPngBytes, NoPngFlush) appends to the
// QByteArray bytes.
inline void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                        static_cast<qsizetype>(length));
}
inline void NoPngFlush(png_structp) {}

}  // namespace opelixtest
