/*
 * Joins a window's name and its database's name into one title; the overloads differ only in text
 * type and separator.
 */
#include "DatabaseTitle.h"

#include <QString>

std::string DatabaseWindowTitle(const std::string& name, const std::string& databaseName) {
  return name + kWindowTitleSeparator + databaseName;
}

QString DatabaseWindowTitle(const QString& name, const QString& databaseName) {
  return name + QLatin1String(kWindowTitleSeparator) + databaseName;
}

QString DatabaseWindowTitleDashed(const QString& name, const QString& databaseName) {
  return name + QStringLiteral("－") + databaseName;
}
