#pragma once
// A window's title: what the window shows, then the database it shows it
// from, with " - " between them. The schedule and action windows and the
// memo list have always put a full-width dash there, without blanks; their
// users know them by it, so they keep it.
// The text version serves the rules that make a title from Shift-JIS texts
// (both parts in one encoding: " - " is the same in CP932 and UTF-8).
#include <string>

class QString;

inline constexpr char kWindowTitleSeparator[] = " - ";

std::string DatabaseWindowTitle(const std::string& name, const std::string& databaseName);
QString DatabaseWindowTitle(const QString& name, const QString& databaseName);
// The same with the full-width dash.
QString DatabaseWindowTitleDashed(const QString& name, const QString& databaseName);
