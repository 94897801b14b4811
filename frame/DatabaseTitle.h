#pragma once
// A window's title: what the window shows, then the database it shows it
// from. Every window of the suite that names its database does it the same
// way, with one separator, so that titles read alike in the task bar.
// The text version serves the rules that make a title from Shift-JIS texts
// (both parts in one encoding: the separator is the same in CP932 and UTF-8).
#include <string>

class QString;

inline constexpr char kWindowTitleSeparator[] = " - ";

std::string DatabaseWindowTitle(const std::string& name, const std::string& databaseName);
QString DatabaseWindowTitle(const QString& name, const QString& databaseName);
