/*
 * Cuts what an edit inserted down to a limit. One template finds the changed span by comparing the
 * two texts, measures what surrounds it and takes characters from the insertion while room
 * remains. The two public functions differ only in the measure they pass.
 */
#include "ByteLimit.h"

#include "CodePage.h"

#include <algorithm>

size_t Cp932ByteLength(const QString& text) { return ToCp932(text).size(); }

namespace {

// The characters of text, a surrogate pair counting as one.
size_t CharLength(const QString& text) {
  size_t n = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++n;
  return n;
}

template <typename Measure>
CFittedText FitToLimit(const QString& before, const QString& after, size_t limit, Measure measure) {
  CFittedText out{after, 0, false};
  // The changed span: the common head and tail of the two texts.
  int head = 0;
  const int shorter = static_cast<int>(std::min(before.size(), after.size()));
  while (head < shorter && before[head] == after[head]) ++head;
  // Stopping at shorter - head keeps head and tail from overlapping: "aa" to "aaa" gives head 2,
  // tail 0.
  int tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  // Never split a surrogate pair at the edges of the span.
  if (head > 0 && after[head - 1].isHighSurrogate()) --head;
  if (tail > 0 && after[after.size() - tail].isLowSurrogate()) --tail;
  const QString inserted = after.mid(head, after.size() - head - tail);
  out.cursor = static_cast<int>(after.size()) - tail;
  if (limit == 0 || measure(after) <= limit) return out;

  const QString kept = after.left(head) + after.right(tail);
  const size_t keptBytes = measure(kept);
  // The size_t subtraction would wrap once the kept text exceeds the limit; room 0 drops the
  // insertion, yet a deletion still stands.
  const size_t room = keptBytes >= limit ? 0 : limit - keptBytes;
  size_t used = 0;
  int take = 0;
  while (take < inserted.size()) {
    const int len = (inserted[take].isHighSurrogate() && take + 1 < inserted.size()) ? 2 : 1;
    // With limit 5, "ab" to "aあいb" keeps 2 bytes, leaving room 3: "あ" uses 2, "い" would make 4, so
    // "aあb" remains, cursor 2.
    const size_t bytes = measure(inserted.mid(take, len));
    if (used + bytes > room) break;
    used += bytes;
    take += len;
  }
  out.text = after.left(head) + inserted.left(take) + after.right(tail);
  out.cursor = head + take;
  out.cut = take < inserted.size();
  return out;
}

}  // namespace

CFittedText FitToByteLimit(const QString& before, const QString& after, size_t limit) {
  return FitToLimit(before, after, limit, Cp932ByteLength);
}

CFittedText FitToCharLimit(const QString& before, const QString& after, size_t limit) {
  return FitToLimit(before, after, limit, CharLength);
}
