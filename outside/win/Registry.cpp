// The registry as an INI file.
//
// Layout. A key path "Software\Velto\KORVSTL" becomes the QSettings group
// "software/velto/korvstl": split at backslashes that are characters of their
// own (never the second byte of a two-byte character such as 表), empty parts
// dropped, ASCII letters folded to lower case so that names match without
// regard to case. A value lives in its key's group under its folded name with
// a leading '.', so that a value and a subkey of the same name never meet
// (QSettings would remove a subkey's values together with a value "a/x").
// Names keep their CP932 bytes one to one as Latin-1 characters; '%', '/'
// and a leading '.' are written %XX first, which keeps both rules above.
//
// Values are text with their type in front, so that the type survives the
// INI file: "sz:<text>" (the text in Unicode), "sz-hex:<bytes>" (a string
// whose bytes do not survive the trip through Unicode), "dword:<8 hex
// digits>", "hex:<bytes as 2 hex digits, comma separated>". An entry in
// another form reads as missing.
//
// The file is created 0600 (its new folders 0700) before QSettings first
// writes it; QSettings writes through a temporary file renamed over the old
// one, which keeps the mode. Text values are written as UTF-8 and come back
// as the same CP932 bytes after any number of rewrites of other values.
//
// A file QSettings cannot parse as a whole is copied beside itself and
// emptied before a write: written as it is, it would get the new value
// mixed into whatever QSettings made of its bytes, and QSettings' status
// would still report the format error of that reading after a write that
// landed. The copy and the emptying are made under an exclusive flock of the
// lock file beside it, and a file that changed since it was found
// unparsable is parsed again once the lock is held: a second program that
// found the same bytes unparsable before the first one replaced them would
// otherwise copy the empty or newly written file a second time and empty it
// again, losing the first one's settings. (Not
// QSettings' own "<file>.lock": that is a QLockFile, which takes a lock file
// it did not make for a stale one.)
#include "Registry.h"

#include "CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <optional>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Registry {
namespace {

constexpr char kValueMark = '.';
constexpr const char* kHexDigits = "0123456789abcdef";

void AppendEscaped(std::string& out, unsigned char byte) {
  out += '%';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// One key or value name, folded and escaped; the result is plain bytes.
std::string FoldAndEscape(std::string_view name) {
  std::string out;
  size_t pos = 0;
  while (pos < name.size()) {
    const size_t len = Cp932CharLength(name, pos);
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (len == 2) {
      out.append(name.substr(pos, 2));  // a trailing byte is never folded nor escaped
    } else if (byte >= 'A' && byte <= 'Z') {
      out += static_cast<char>(byte - 'A' + 'a');
    } else if (byte == '%' || byte == '/' || (byte == kValueMark && pos == 0)) {
      AppendEscaped(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    pos += len;
  }
  return out;
}

QString ToKey(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const QString& key) {
  const QByteArray latin1 = key.toLatin1();
  std::string out;
  for (qsizetype i = 0; i < latin1.size(); ++i) {
    if (latin1[i] == '%' && i + 2 < latin1.size() && HexValue(latin1[i + 1]) >= 0 && HexValue(latin1[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(latin1[i + 1]) * 16 + HexValue(latin1[i + 2]));
      i += 2;
    } else {
      out += latin1[i];
    }
  }
  return out;
}

// The QSettings group of a key path; empty for the root.
QString GroupOf(const std::string& keyPath) {
  std::string group;
  size_t start = 0;
  size_t pos = 0;
  auto flush = [&](size_t end) {
    if (end > start) {
      if (!group.empty()) group += '/';
      group += FoldAndEscape(std::string_view(keyPath).substr(start, end - start));
    }
  };
  while (pos < keyPath.size()) {
    const size_t len = Cp932CharLength(keyPath, pos);
    if (len == 1 && keyPath[pos] == '\\') {
      flush(pos);
      start = pos + 1;
    }
    pos += len;
  }
  flush(keyPath.size());
  return ToKey(group);
}

QString ValueKey(const std::string& keyPath, const std::string& name) {
  const QString group = GroupOf(keyPath);
  const QString leaf = QChar(kValueMark) + ToKey(FoldAndEscape(name));
  return group.isEmpty() ? leaf : group + QChar('/') + leaf;
}

std::string ToHex(const BYTE* data, size_t size, char separator) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    if (i > 0 && separator) out += separator;
    out += kHexDigits[data[i] >> 4];
    out += kHexDigits[data[i] & 0x0F];
  }
  return out;
}

// Reads pairs of hex digits, with separator between pairs when given.
std::optional<std::vector<BYTE>> FromHex(std::string_view text, char separator) {
  std::vector<BYTE> out;
  size_t pos = 0;
  while (pos < text.size()) {
    if (!out.empty() && separator) {
      if (text[pos] != separator) return std::nullopt;
      ++pos;
    }
    if (pos + 2 > text.size()) return std::nullopt;
    const int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<BYTE>(hi * 16 + lo));
    pos += 2;
  }
  return out;
}

// Creates a folder and the parents it lacks with mode 0700 (mkdir's mode is
// masked by the umask, which can only take bits away from 0700); true when
// the folder is there.
bool MakePrivateFolders(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Creates the file (and its folders, 0700) with mode 0600 when it is not
// there yet, so that the rename of QSettings' temporary file keeps that mode.
bool PrepareFile(const QString& path) {
  const QFileInfo info(path);
  if (!MakePrivateFolders(QFile::encodeName(info.absolutePath()).toStdString())) return false;
  const QByteArray local = QFile::encodeName(path);
  const int fd = open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  return errno == EEXIST;
}

InputFileStatus StatusOf(const std::string& path) {
  CInputFile file;
  const InputFileStatus opened = file.Open(path);
  if (opened == InputFileStatus::Read && file.Size() > kLargestFile) return InputFileStatus::TooLarge;
  return opened;
}

// Copies bytes to a new file at path (0600), synced; false (and no file)
// when it cannot be made whole.
bool WriteNewCopy(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == bytes.size() && fsync(fd) == 0;
  if (close(fd) != 0 || !ok) {
    unlink(path.c_str());
    return false;
  }
  return true;
}

// What tells one state of the file from another: a replacement empties it
// (its size and times change), a write renames a new file over it.
struct CFileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{}, changed{};
  bool operator!=(const CFileState& o) const {
    return device != o.device || inode != o.inode || size != o.size || modified.tv_sec != o.modified.tv_sec ||
           modified.tv_nsec != o.modified.tv_nsec || changed.tv_sec != o.changed.tv_sec ||
           changed.tv_nsec != o.changed.tv_nsec;
  }
};

CFileState StateOf(const std::string& path) {
  struct stat st {};
  CFileState state;
  if (::stat(path.c_str(), &st) != 0) return state;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modified = st.st_mtim;
  state.changed = st.st_ctim;
  return state;
}

std::function<void(ReplaceStep)>& ReplaceHook() {
  static std::function<void(ReplaceStep)> hook;
  return hook;
}

void AtStep(ReplaceStep step) {
  if (ReplaceHook()) ReplaceHook()(step);
}

// The lock that orders replacements between processes, held from its making
// until it goes (closing the file lets the flock go; so does the end of the
// process, however it ends).
class CReplaceLock {
 public:
  CReplaceLock() {
    m_fd = open(ReplaceLockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
      m_held = true;
      return;
    }
    if (errno != EWOULDBLOCK) return;
    AtStep(ReplaceStep::LockBusy);
    int done = -1;
    while ((done = flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    m_held = done == 0;
  }
  ~CReplaceLock() {
    if (m_fd >= 0) close(m_fd);
  }
  CReplaceLock(const CReplaceLock&) = delete;
  CReplaceLock& operator=(const CReplaceLock&) = delete;
  bool Held() const { return m_held; }

 private:
  int m_fd = -1;
  bool m_held = false;
};

// Keeps the unparsable file's bytes in a copy beside it, then empties it,
// so that the next write starts from nothing. The file stays as it was
// when either step fails. Called with the replacement lock held.
UnreadableFile CopyAndEmpty(const std::string& path, std::string* copy) {
  std::string bytes;
  if (ReadInputFile(path, kLargestFile, &bytes) != InputFileStatus::Read) return UnreadableFile::Failed;
  AtStep(ReplaceStep::Read);
  const std::string copyPath = UnreadableCopyPath();
  if (copyPath.empty() || !WriteNewCopy(copyPath, bytes)) return UnreadableFile::Failed;
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    unlink(copyPath.c_str());
    return UnreadableFile::Failed;
  }
  close(fd);
  if (copy) *copy = copyPath;
  return UnreadableFile::Replaced;
}

// QSettings reads its file as soon as it is made, with a plain open: it is
// made only on a file the reader of outside files has taken (or on none).
class CStore {
 public:
  CStore() : m_path(QFile::decodeName(FilePath().c_str())) { Load(); }

  // Null when the entry is missing, not text, or the file cannot be read.
  std::optional<std::string> Read(const QString& key) {
    if (!Usable()) return std::nullopt;
    const QVariant value = m_settings->value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
  }

  bool Write(const QString& key, const std::string& text) {
    if (!m_settings || !PrepareFile(m_path)) return false;
    if (ReplaceUnreadable(nullptr) == UnreadableFile::Failed || !Usable()) return false;
    m_settings->setValue(key, QString::fromStdString(text));
    return Sync();
  }

  // A taken file that QSettings cannot parse as a whole is copied and
  // emptied; the store then reads it anew, so that its status tells of
  // what comes next and not of the old bytes.
  UnreadableFile ReplaceUnreadable(std::string* copy) {
    if (!Unparsable()) return UnreadableFile::Kept;
    // Another program may have found it so too: one replaces it at a time,
    // and what this one found may be gone by the time its turn comes. A
    // file changed since it was loaded is loaded and parsed anew (QSettings
    // keeps the parse of a file whose size and time are as they were, and
    // would not say again that an unchanged file does not parse).
    const CReplaceLock lock;
    if (!lock.Held()) return UnreadableFile::Failed;
    if (StateOf(FilePath()) != m_loaded) {
      Load();
      if (!Unparsable()) return UnreadableFile::Kept;
    }
    const UnreadableFile done = CopyAndEmpty(FilePath(), copy);
    if (done == UnreadableFile::Replaced) Load();
    return done;
  }

  bool Remove(const QString& key) {
    if (!QFileInfo::exists(m_path) || !Usable()) return false;
    m_settings->remove(key);
    return Sync();
  }

  bool Contains(const QString& key) { return Usable() && m_settings->contains(key); }
  // The names right under group (empty: the root); keys or groups below it.
  QStringList Keys(const QString& group, bool all) {
    if (!Usable()) return {};
    if (!group.isEmpty()) m_settings->beginGroup(group);
    return all ? m_settings->allKeys() : m_settings->childKeys();
  }

 private:
  void Load() {
    m_settings.reset();
    m_loaded = StateOf(FilePath());
    const InputFileStatus status = StatusOf(FilePath());
    if (status == InputFileStatus::Read || status == InputFileStatus::Missing)
      m_settings.emplace(m_path, QSettings::IniFormat);
  }
  bool Unparsable() {
    if (!m_settings) return false;
    (void)m_settings->allKeys();  // loads the file (a sync with nothing to write does not)
    return m_settings->status() == QSettings::FormatError;
  }
  bool Usable() const { return m_settings && m_settings->status() == QSettings::NoError; }
  bool Sync() {
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
  }

  QString m_path;
  CFileState m_loaded;  // the file as it was when m_settings was made
  std::optional<QSettings> m_settings;
};

std::optional<std::string> ReadTyped(const std::string& keyPath, const std::string& name, std::string_view prefix) {
  CStore store;
  std::optional<std::string> text = store.Read(ValueKey(keyPath, name));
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

UnreadableFile ReplaceUnreadable(std::string* copy) { return CStore().ReplaceUnreadable(copy); }

std::string ReplaceLockPath() { return FilePath() + ".replace-lock"; }

void SetReplaceHook(std::function<void(ReplaceStep)> hook) { ReplaceHook() = std::move(hook); }

bool WriteString(const std::string& keyPath, const std::string& name, const std::string& value) {
  bool ok = false;
  const std::string utf8 = Cp932ToUtf8(value, &ok);
  std::string text;
  if (ok && Utf8ToCp932(utf8) == value) {
    text = std::string(kString) + utf8;
  } else {
    text = std::string(kStringBytes) + ToHex(reinterpret_cast<const BYTE*>(value.data()), value.size(), 0);
  }
  return CStore().Write(ValueKey(keyPath, name), text);
}

bool WriteDword(const std::string& keyPath, const std::string& name, DWORD value) {
  std::string text(kDword);
  for (int shift = 28; shift >= 0; shift -= 4) text += kHexDigits[(value >> shift) & 0x0F];
  return CStore().Write(ValueKey(keyPath, name), text);
}

bool WriteBinary(const std::string& keyPath, const std::string& name, const std::vector<BYTE>& value) {
  return CStore().Write(ValueKey(keyPath, name), std::string(kBinary) + ToHex(value.data(), value.size(), ','));
}

std::optional<std::string> ReadString(const std::string& keyPath, const std::string& name) {
  CStore store;
  const std::optional<std::string> text = store.Read(ValueKey(keyPath, name));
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
    const int v = HexValue(c);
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
  CStore store;
  const QString key = ValueKey(keyPath, name);
  if (!store.Contains(key)) return false;
  return store.Remove(key);
}

bool DeleteKey(const std::string& keyPath) {
  const QString group = GroupOf(keyPath);
  if (group.isEmpty()) return false;  // the root of the current user stays
  if (!KeyExists(keyPath)) return false;
  return CStore().Remove(group);
}

bool KeyExists(const std::string& keyPath) {
  const QString group = GroupOf(keyPath);
  if (group.isEmpty()) return true;
  return !CStore().Keys(group, true).isEmpty();
}

std::vector<std::string> ValueNames(const std::string& keyPath) {
  std::vector<std::string> names;
  for (const QString& key : CStore().Keys(GroupOf(keyPath), false)) {
    if (key.startsWith(QChar(kValueMark))) names.push_back(Unescape(key.mid(1)));
  }
  return names;
}

}  // namespace Registry
