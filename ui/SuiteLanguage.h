#pragma once
// The language of Qt's own dialogs and widgets: Japanese, as every text of
// the suite. While a CSuiteLanguage lives, Qt's translations (qtbase_ja, from
// Qt's translations folder) are installed and the default locale is Japan's,
// so the print and page set-up dialogs, the date pop-ups' month and day names
// and the standard buttons speak Japanese. The program makes one at start;
// a test makes one for its own span.
#include <QLocale>

#include <memory>

class QTranslator;

class CSuiteLanguage {
 public:
  CSuiteLanguage();
  ~CSuiteLanguage();
  CSuiteLanguage(const CSuiteLanguage&) = delete;
  CSuiteLanguage& operator=(const CSuiteLanguage&) = delete;

  // False when Qt's Japanese translations are not installed (Debian's
  // qt6-translations-l10n): Qt's own texts then stay English.
  bool QtTranslated() const { return m_translator != nullptr; }

 private:
  QLocale m_previous;
  std::unique_ptr<QTranslator> m_translator;
};
