/*
 * Converts line breaks and encoding between editor text and record bytes.
 */
#include "MultiLineText.h"

#include "CodePage.h"

std::string RecordTextOf(const QString& typed, bool* ok) {
  QString text = typed;
  // Pairs must collapse first; otherwise the next step would make two breaks of each.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToCp932(text, ok);
}

QString TypedTextOf(std::string_view record, bool* ok) {
  QString text = FromCp932(record, ok);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}
