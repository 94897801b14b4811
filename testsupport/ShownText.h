#pragma once
// What a label shows a person: its text as it stands, or, when the label
// lays it out as markup, what remains of it once laid out.
#include <QLabel>
#include <QTextDocument>

namespace korvtest {

inline QString ShownText(const QLabel* label) {
  const bool markup = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (!markup) return label->text();
  QTextDocument document;
  document.setHtml(label->text());
  return document.toPlainText();
}

}  // namespace korvtest
