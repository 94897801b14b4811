// The registry as an INI file (its spelling in RegistryKeys.cpp).
//
// Reads go through QSettings on the file itself. Writes go through
// RegistryWrite, one at a time under a lock beside the file, each on the
// file's bytes as they are when its turn comes.
//
// The file and its work file are made 0600 (their new folders 0700); a file
// that is there keeps its mode. Text values are written as UTF-8 and come
// back as the same CP932 bytes after any number of rewrites of other values.
#include "Registry.h"

#include "CodePage.h"
#include "HexDigit.h"
#include "RegistryKeys.h"
#include "RegistryWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace Registry {
namespace {

using keys::FromHex;
using keys::GroupOf;
using keys::kHexDigits;
using keys::kValueMark;
using keys::ToHex;
using keys::ValueKey;

InputFileStatus StatusOf(const std::string& path) {
  CInputFile file;
  const InputFileStatus opened = file.Open(path);
  if (opened == InputFileStatus::Read && file.Size() > kLargestFile) return InputFileStatus::TooLarge;
  return opened;
}

// The settings as a reader finds them. QSettings reads its file as soon as
// it is made, with a plain open: it is made only on a file the reader of
// outside files has taken (or on none). A file that does not parse reads
// as empty.
class CReader {
 public:
  CReader() {
    const InputFileStatus status = StatusOf(FilePath());
    if (status == InputFileStatus::Read || status == InputFileStatus::Missing)
      m_settings.emplace(QFile::decodeName(FilePath().c_str()), QSettings::IniFormat);
  }

  // Null when the entry is missing, not text, or the file cannot be read.
  std::optional<std::string> Read(const QString& key) {
    if (!Usable()) return std::nullopt;
    const QVariant value = m_settings->value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
  }
  bool Contains(const QString& key) { return Usable() && m_settings->contains(key); }
  // The names right under group (empty: the root); keys or groups below it.
  QStringList Keys(const QString& group, bool all) {
    if (!Usable()) return {};
    if (!group.isEmpty()) m_settings->beginGroup(group);
    return all ? m_settings->allKeys() : m_settings->childKeys();
  }

 private:
  bool Usable() const { return m_settings && m_settings->status() == QSettings::NoError; }
  std::optional<QSettings> m_settings;
};

bool WriteText(const QString& key, const std::string& text) {
  return write::Apply([&](QSettings& settings) {
           settings.setValue(key, QString::fromStdString(text));
           return true;
         }) == write::Written::Done;
}

std::optional<std::string> ReadTyped(const std::string& keyPath, const std::string& name, std::string_view prefix) {
  std::optional<std::string> text = CReader().Read(ValueKey(keyPath, name));
  if (!text || text->compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return text->substr(prefix.size());
}

constexpr std::string_view kString = "sz:";
constexpr std::string_view kStringBytes = "sz-hex:";
constexpr std::string_view kDword = "dword:";
constexpr std::string_view kBinary = "hex:";

}  // namespace

std::string FilePath() {
  const char* env = std::getenv("KORVASTEL_REGISTRY");
  if (env && *env) return env;
  return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
          QStringLiteral("/Korvastel/registry.ini"))
      .toStdString();
}

InputFileStatus FileStatus() { return StatusOf(FilePath()); }

std::string UnreadableCopyPath() {
  const std::string base = FilePath() + ".unreadable";
  struct stat st {};
  if (::lstat(base.c_str(), &st) != 0 && errno == ENOENT) return base;
  for (int n = 2; n < 1000; ++n) {
    const std::string path = base + "." + std::to_string(n);
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return path;
  }
  return {};
}

UnreadableFile ReplaceUnreadable(std::string* copy) { return write::ReplaceUnparsable(copy); }

std::string WriteLockPath() { return FilePath() + ".write-lock"; }

bool WriteString(const std::string& keyPath, const std::string& name, const std::string& value) {
  bool ok = false;
  const std::string utf8 = Cp932ToUtf8(value, &ok);
  std::string text;
  if (ok && Utf8ToCp932(utf8) == value) {
    text = std::string(kString) + utf8;
  } else {
    text = std::string(kStringBytes) + ToHex(reinterpret_cast<const BYTE*>(value.data()), value.size(), 0);
  }
  return WriteText(ValueKey(keyPath, name), text);
}

bool WriteDword(const std::string& keyPath, const std::string& name, DWORD value) {
  std::string text(kDword);
  for (int shift = 28; shift >= 0; shift -= 4) text += kHexDigits[(value >> shift) & 0x0F];
  return WriteText(ValueKey(keyPath, name), text);
}

bool WriteBinary(const std::string& keyPath, const std::string& name, const std::vector<BYTE>& value) {
  return WriteText(ValueKey(keyPath, name), std::string(kBinary) + ToHex(value.data(), value.size(), ','));
}

std::optional<std::string> ReadString(const std::string& keyPath, const std::string& name) {
  const std::optional<std::string> text = CReader().Read(ValueKey(keyPath, name));
  if (!text) return std::nullopt;
  const std::string_view view = *text;
  if (view.substr(0, kString.size()) == kString) {
    bool ok = false;
    std::string value = Utf8ToCp932(view.substr(kString.size()), &ok);
    if (!ok) return std::nullopt;  // edited by hand into something CP932 cannot hold
    return value;
  }
  if (view.substr(0, kStringBytes.size()) == kStringBytes) {
    const auto bytes = FromHex(view.substr(kStringBytes.size()), 0);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }
  return std::nullopt;
}

std::optional<DWORD> ReadDword(const std::string& keyPath, const std::string& name) {
  const std::optional<std::string> digits = ReadTyped(keyPath, name, kDword);
  if (!digits || digits->empty() || digits->size() > 8) return std::nullopt;
  DWORD value = 0;
  for (char c : *digits) {
    const int v = HexDigitValue(c);
    if (v < 0) return std::nullopt;
    value = (value << 4) | static_cast<DWORD>(v);
  }
  return value;
}

std::optional<std::vector<BYTE>> ReadBinary(const std::string& keyPath, const std::string& name) {
  const std::optional<std::string> digits = ReadTyped(keyPath, name, kBinary);
  if (!digits) return std::nullopt;
  return FromHex(*digits, ',');
}

bool DeleteValue(const std::string& keyPath, const std::string& name) {
  const QString key = ValueKey(keyPath, name);
  if (!CReader().Contains(key)) return false;
  return write::Apply([&](QSettings& settings) {
           if (!settings.contains(key)) return false;
           settings.remove(key);
           return true;
         }) == write::Written::Done;
}

bool DeleteKey(const std::string& keyPath) {
  const QString group = GroupOf(keyPath);
  if (group.isEmpty()) return false;  // the root of the current user stays
  if (!KeyExists(keyPath)) return false;
  return write::Apply([&](QSettings& settings) {
           settings.beginGroup(group);
           const bool there = !settings.allKeys().isEmpty();
           settings.endGroup();
           if (there) settings.remove(group);
           return there;
         }) == write::Written::Done;
}

bool KeyExists(const std::string& keyPath) {
  const QString group = GroupOf(keyPath);
  if (group.isEmpty()) return true;
  return !CReader().Keys(group, true).isEmpty();
}

std::vector<std::string> ValueNames(const std::string& keyPath) {
  std::vector<std::string> names;
  for (const QString& key : CReader().Keys(GroupOf(keyPath), false)) {
    if (key.startsWith(QChar(kValueMark))) names.push_back(keys::Unescape(key.mid(1)));
  }
  return names;
}

}  // namespace Registry
