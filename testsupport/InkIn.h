#pragma once
// How much of a band of a screenshot is drawn on: the pixels that differ
// from the band's commonest colour (its background), for tests that check
// a window painted something where a person would see it.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <map>

namespace korvtest {

inline int InkIn(const QImage& shot, const QRect& band) {
  std::map<QRgb, int> counts;
  const QRect r = band.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[shot.pixel(x, y)];
  int most = 0, total = 0;
  for (const auto& [colour, n] : counts) {
    most = std::max(most, n);
    total += n;
  }
  return total - most;
}

}  // namespace korvtest
