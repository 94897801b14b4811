#pragma once
// A picture's bytes loaded through the door as the suite loads them: whole
// (a face picture field), or as a thumbnail fitted into a cell.
#include "Opelix.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

namespace opelixtest {

inline const QImage* LoadWhole(COpelix& opelix, const QByteArray& bytes) {
  return opelix.Load(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline const QImage* LoadThumbnail(COpelix& opelix, const QByteArray& bytes, const QSize& cell) {
  return opelix.LoadThumbNail(bytes.constData(), static_cast<size_t>(bytes.size()), QRect(QPoint(0, 0), cell),
                              COpelix::kFitKeepAspect);
}

}  // namespace opelixtest
