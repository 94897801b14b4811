#include "BoxTextLines.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

QString TrimmedRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1).isSpace()) --n;
  return s.left(n);
}

// The places a line may end, after the first character, the end included.
std::vector<qsizetype> BreakPlaces(const QString& paragraph) {
  std::vector<qsizetype> places;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) places.push_back(at);
  if (places.empty() || places.back() != paragraph.size()) places.push_back(paragraph.size());
  return places;
}

qsizetype NextCharacter(const QString& s, qsizetype at) {
  return at + (s.at(at).isHighSurrogate() && at + 1 < s.size() ? 2 : 1);
}

// Each line as full as width allows, ending at a break place; a piece
// between two places that is wider than a line is broken between its
// characters.
QStringList FillLines(const QString& paragraph, const std::vector<qsizetype>& places, const QFontMetricsF& metrics,
                      qreal width) {
  QStringList lines;
  qsizetype start = 0;
  size_t k = 0;
  while (start < paragraph.size()) {
    while (k < places.size() && places[k] <= start) ++k;
    qsizetype end = -1;
    for (size_t j = k; j < places.size(); ++j) {
      if (metrics.horizontalAdvance(TrimmedRight(paragraph.mid(start, places[j] - start))) > width) break;
      end = places[j];
    }
    if (end < 0) {
      const qsizetype limit = k < places.size() ? places[k] : paragraph.size();
      end = NextCharacter(paragraph, start);
      while (end < limit) {
        const qsizetype next = NextCharacter(paragraph, end);
        if (metrics.horizontalAdvance(paragraph.mid(start, next - start)) > width) break;
        end = next;
      }
    }
    lines << TrimmedRight(paragraph.mid(start, end - start));
    start = end;
    while (start < paragraph.size() && paragraph.at(start) == QLatin1Char(' ')) ++start;
  }
  return lines;
}

QStringList ParagraphLines(const QString& paragraph, const QFontMetricsF& metrics, qreal maxWidth) {
  if (metrics.horizontalAdvance(paragraph) <= maxWidth) return {paragraph};
  const std::vector<qsizetype> places = BreakPlaces(paragraph);
  QStringList lines = FillLines(paragraph, places, metrics, maxWidth);
  const qsizetype count = lines.size();
  if (count < 2) return lines;
  // The narrowest width that still needs no more lines: the paragraph's
  // lines come out even instead of full ones and a short last one.
  qreal narrow = 0, wide = maxWidth;
  while (wide - narrow > 0.5) {
    const qreal middle = (narrow + wide) / 2;
    if (FillLines(paragraph, places, metrics, middle).size() <= count) {
      wide = middle;
    } else {
      narrow = middle;
    }
  }
  return FillLines(paragraph, places, metrics, wide);
}

}  // namespace

QStringList BoxTextLines(const QString& text, const QFontMetricsF& metrics, qreal maxWidth) {
  QStringList lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) lines << ParagraphLines(paragraph, metrics, maxWidth);
  return lines;
}
