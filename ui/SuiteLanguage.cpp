/*
 * Swaps the process-wide default locale and adds a Qt translator on construction, then undoes both
 * on destruction.
 */
#include "SuiteLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

CSuiteLanguage::CSuiteLanguage() : m_previous(QLocale()) {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  auto translator = std::make_unique<QTranslator>();
  // The translator is kept only if it both loads and installs; otherwise it is freed here and
  // m_translator stays null.
  if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator.get()))
    m_translator = std::move(translator);
}

CSuiteLanguage::~CSuiteLanguage() {
  if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
  QLocale::setDefault(m_previous);
}
