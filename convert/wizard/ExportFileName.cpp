#include "ExportFileName.h"

#include "CodePage.h"
#include "FilterValue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

bool HasNoForbiddenChars(const std::string& text) {
  return text.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

namespace {

// A path as the page shows it.
std::string Shown(const fs::path& path) { return Utf8ToCp932(path.string()); }

// Why no new file can be made in folder, from the system's error of the
// trial creation.
std::string CannotMakeIn(const fs::path& folder, int error) {
  const std::string named = Sj("ﾌｫﾙﾀﾞ「") + Shown(folder) + Sj("」");
  switch (error) {
    case ENOENT: return named + Sj("がありません。");
    case ENOTDIR: return named + Sj("がありません（途中にﾌｫﾙﾀﾞでないﾌｧｲﾙがあります）。");
    case EACCES:
    case EPERM: return named + Sj("にﾌｧｲﾙを作成する権限がありません。");
    case EROFS: return named + Sj("は読み取り専用のﾃﾞｨｽｸにあるため、ﾌｧｲﾙを作成できません。");
    case ENOSPC:
    case EDQUOT: return named + Sj("のあるﾃﾞｨｽｸに空きがないため、ﾌｧｲﾙを作成できません。");
    case ENAMETOOLONG: return Sj("ﾌｧｲﾙ名が長すぎます。");
    default:
      return named + Sj("にﾌｧｲﾙを作成できません（ｼｽﾃﾑのｴﾗｰ番号 ") + std::to_string(error) + Sj("）。");
  }
}

int Refuse(int result, std::string* why, std::string words) {
  if (why) *why = std::move(words);
  return result;
}

}  // namespace

int CheckExportFileName(const std::string& name, std::string* fullPath, std::string* why) {
  if (why) why->clear();
  if (name.empty()) return Refuse(kExportNameUnusable, why, Sj("ｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙ名を入力してください。"));
  // A NUL would end the path early: the file checked would not be the one named.
  if (name.find('\0') != std::string::npos)
    return Refuse(kExportNameUnusable, why, Sj("ﾌｧｲﾙ名に使えない文字が含まれています。"));
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(name), ec);
  if (ec || full.native().size() > 4096) return Refuse(kExportNameUnusable, why, Sj("ﾌｧｲﾙ名が長すぎます。"));
  // A name ending in a separator (the page starts with the document folder
  // and a separator) has no file-name part.
  const std::string leaf = full.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..")
    return Refuse(kExportNameUnusable, why, Sj("ﾌｫﾙﾀﾞ名の後にﾌｧｲﾙ名を入力してください。"));
  if (leaf.rfind('.') == 0)  // an extension alone
    return Refuse(kExportNameUnusable, why, Sj("ﾌｧｲﾙ名を「.」で始めることはできません。"));
  if (!HasNoForbiddenChars(leaf))
    return Refuse(kExportNameForbidden, why, Sj("ﾌｧｲﾙ名には次の文字は使えません。 \\ / : * ? \" < > |"));
  struct stat existing {};
  if (::lstat(full.c_str(), &existing) != 0) {
    // Nothing there yet: the name is usable when the file can be created.
    const int fd = ::open(full.c_str(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC, 0600);
    if (fd < 0) return Refuse(kExportNameUnusable, why, CannotMakeIn(full.parent_path(), errno));
    ::close(fd);
    ::unlink(full.c_str());
  } else {
    // A folder (or a link to one) of that name is no file to write over.
    struct stat target {};
    if (::stat(full.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
      return Refuse(kExportNameUnusable, why,
                    Sj("「") + Shown(full) + Sj("」はﾌｫﾙﾀﾞです。ｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙ名を入力してください。"));
  }
  if (fullPath) *fullPath = full.string();
  return kExportNameUsable;
}

std::string ImportFileNameProblem(const std::string& name) {
  if (name.empty()) return Sj("ｲﾝﾎﾟｰﾄするﾌｧｲﾙ名を入力してください。");
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(name), ec);
  if (ec) return Sj("ﾌｧｲﾙ名が長すぎます。");
  struct stat st {};
  if (::stat(full.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return {};
    // The page starts on a folder and its separator: the file's name is all it lacks.
    if (name.back() == '/') return Sj("ｲﾝﾎﾟｰﾄするﾌｧｲﾙ名を入力してください。");
    return Sj("「") + Shown(full) + Sj("」はﾌｫﾙﾀﾞです。ｲﾝﾎﾟｰﾄするﾌｧｲﾙ名を入力してください。");
  }
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) {
    struct stat folder {};
    const fs::path parent = full.parent_path();
    if (::stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
      return Sj("ﾌｫﾙﾀﾞ「") + Shown(parent) + Sj("」がありません。");
    return Sj("ﾌｧｲﾙ「") + Shown(full) + Sj("」がありません。");
  }
  if (error == EACCES || error == EPERM)
    return Sj("ﾌｧｲﾙ「") + Shown(full) + Sj("」のあるﾌｫﾙﾀﾞを開く権限がありません。");
  if (error == ENAMETOOLONG) return Sj("ﾌｧｲﾙ名が長すぎます。");
  return Sj("ﾌｧｲﾙ「") + Shown(full) + Sj("」を調べられません（ｼｽﾃﾑのｴﾗｰ番号 ") + std::to_string(error) + Sj("）。");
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
