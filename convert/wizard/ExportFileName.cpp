#include "ExportFileName.h"

#include "FilterValue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

bool HasNoForbiddenChars(const std::string& text) {
  return text.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

int CheckExportFileName(const std::string& name, std::string* fullPath) {
  // A NUL would end the path early: the file checked would not be the one named.
  if (name.empty() || name.find('\0') != std::string::npos) return kExportNameUnusable;
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(name), ec);
  if (ec || full.native().size() > 4096) return kExportNameUnusable;
  // A name ending in a separator (the page starts with the document folder
  // and a separator) has no file-name part.
  const std::string leaf = full.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") return kExportNameUnusable;
  if (leaf.rfind('.') == 0) return kExportNameUnusable;  // an extension alone
  if (!HasNoForbiddenChars(leaf)) return kExportNameForbidden;
  struct stat existing {};
  if (::lstat(full.c_str(), &existing) != 0) {
    // Nothing there yet: the name is usable when the file can be created.
    const int fd = ::open(full.c_str(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC, 0600);
    if (fd < 0) return kExportNameUnusable;
    ::close(fd);
    ::unlink(full.c_str());
  }
  if (fullPath) *fullPath = full.string();
  return kExportNameUsable;
}

std::string GetConvertFileFilter(int way) {
  if (way % 2 == 1) return "CSVﾌｧｲﾙ (*.csv);;すべてのﾌｧｲﾙ (*)";
  return "Korvastel CSVﾌｧｲﾙ (*.kcf);;すべてのﾌｧｲﾙ (*)";
}

std::string GetConvertDefaultExtension(int way) { return way % 2 == 1 ? "csv" : "kcf"; }

int ApplyExportExtension(int way, std::string& path) {
  const fs::path p(path);
  std::string ext = p.extension().string();
  if (ext.empty() || ext == ".") {
    if (ext.empty()) path += ".";
    path += GetConvertDefaultExtension(way);
    return kExtensionOk;
  }
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  if (way % 2 == 1 && ext == ".KCF") return kExtensionKcfRefused;
  if (way % 2 == 0 && ext == ".CSV") return kExtensionCsvRefused;
  return kExtensionOk;
}

namespace {

// A date as a filter value: "YYYYMMDD", then suffix (a time of day), quoted.
std::string DateValue(int year, int month, int day, const char* suffix = "") {
  char date[48];
  std::snprintf(date, sizeof date, "%4d%02d%02d%s", year, month, day, suffix);
  return QuoteFilterValue(date);
}

}  // namespace

std::string BuildPeriodBeginFilter(int year, int month, int day) {
  return "((TIME ACSPeriodBegin ((>= " + DateValue(year, month, day) + "))))";
}

std::string BuildActionStartFilter(int year, int month, int day) {
  return "((ETDY ACSCtime ((>= " + DateValue(year, month, day) + "))))";
}

std::string BuildDayTouchFilter(int year, int month, int day, int yYear, int yMonth, int yDay) {
  return "((TIME ACSPeriodBegin ((<= " + DateValue(year, month, day, "235959") + "))) &&(TIME ACSPeriodEnd ((> " +
         DateValue(yYear, yMonth, yDay, "235959") + "))))";
}
