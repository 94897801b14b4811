#pragma once
// How a message box lays out its text: every line of the text stays whole
// when it fits the widest line the screen allows; a longer one is broken
// where the line is full, at the places the text allows a break (between
// Japanese characters, at the blanks between words, never before closing
// punctuation such as "。" or "」"), and the lines of that paragraph are
// made even, so that none ends the paragraph with a lone character.
#include <QString>
#include <QStringList>

class QFontMetricsF;

// The lines the box shows for text (its own line breaks kept), none wider
// than maxWidth pixels unless a single character is.
QStringList BoxTextLines(const QString& text, const QFontMetricsF& metrics, qreal maxWidth);
