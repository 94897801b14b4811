#pragma once
// Text limits counted in CP932 bytes, as the records store the text, or in
// characters (a surrogate pair is one, a line break one). An edit compares
// its text before and after a change: what the change inserted is cut at a
// whole character so that the text fits the limit (a two-byte character or
// a surrogate pair is never halved); the rest of the text stays.
// Text that was already longer than the limit (set by the program) is left
// as it is, but nothing more can be added to it.
#include <QString>

#include <cstddef>

// The CP932 bytes of text (a character with no CP932 form counts as one,
// as it is stored as '?').
size_t Cp932ByteLength(const QString& text);

struct CFittedText {
  QString text;
  int cursor = 0;     // just after what stayed of the insertion
  bool cut = false;   // part of the insertion was dropped
};

// The change from before to after, with its insertion cut to keep the
// whole within limit bytes (limit 0: no limit).
CFittedText FitToByteLimit(const QString& before, const QString& after, size_t limit);

// The same with the limit counted in characters.
CFittedText FitToCharLimit(const QString& before, const QString& after, size_t limit);
