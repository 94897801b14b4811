/*
 * Turns the bytes of a shortcut into its stored fields and finds the local file it stands for.
 * ParseShellLink walks the bytes with one offset, which starts after the header and moves past the
 * id list, the link info and the strings, so a part that is present must be stepped over before
 * the next can be found. Texts leave the parser as CP932, and LocalForm later makes them UTF-8
 * paths with slashes. ResolveShellLink reads and parses through ReadShellLinkFile, then tests its
 * candidates on the disk.
 */
#include "ShellLink.h"

#include "CodePage.h"
#include "InputFile.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

// Both the value the first field must hold and the offset where the optional parts begin.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kHasIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasName = 0x04;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kHasIconLocation = 0x40;
constexpr size_t kIconIndexAt = 56;
constexpr uint32_t kIsUnicode = 0x80;
// Tested against the link info's own flags, not the header's, where the same bit means an id list.
constexpr uint32_t kVolumeAndLocalPath = 0x01;
constexpr size_t kMaxFile = 1 << 20;  // a shortcut is a few hundred bytes

// Borrows the bytes, which must outlive it. The numeric reads and CString return false instead of
// reading past the end.
class CReader {
 public:
  explicit CReader(std::string_view bytes) : m_bytes(bytes) {}
  bool U16(size_t at, uint32_t* v) const {
    // Comparing the bytes left, not at + 2 with the size, keeps a huge offset from wrapping; the
    // first test keeps the subtraction from wrapping.
    if (at > m_bytes.size() || m_bytes.size() - at < 2) return false;
    *v = Byte(at) | (Byte(at + 1) << 8);
    return true;
  }
  bool U32(size_t at, uint32_t* v) const {
    if (at > m_bytes.size() || m_bytes.size() - at < 4) return false;
    *v = Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) | (Byte(at + 3) << 24);
    return true;
  }
  // The zero-terminated string at [at, limit).
  bool CString(size_t at, size_t limit, std::string* s) const {
    limit = std::min(limit, m_bytes.size());
    if (at >= limit) return false;
    // The search may run past limit and meet a zero in a later part, so the position found is
    // checked against limit as well.
    const size_t nul = m_bytes.find('\0', at);
    if (nul == std::string_view::npos || nul >= limit) return false;
    *s = std::string(m_bytes.substr(at, nul - at));
    return true;
  }
  // Not a checked read: substr shortens a long n and throws when at is past the end, so callers
  // test the range first.
  std::string_view Slice(size_t at, size_t n) const { return m_bytes.substr(at, n); }
  size_t Size() const { return m_bytes.size(); }

 private:
  // Through unsigned char, or a byte such as 0xA5 could be sign-extended and spoil the bits of its
  // neighbours.
  uint32_t Byte(size_t i) const { return static_cast<unsigned char>(m_bytes[i]); }
  std::string_view m_bytes;
};

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// UTF-16LE code units to CP932.
std::string FromUtf16(std::string_view bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  std::string utf8;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra step of i skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return Utf8ToCp932(utf8);
}

// A stored (CP932, backslash) path as a local one (UTF-8, slashes). The
// second byte of a two-byte character may be a backslash: it stays.
std::string LocalForm(const std::string& stored) {
  std::string path;
  for (size_t i = 0; i < stored.size();) {
    // Walks by whole characters: in the pair 83 5C the 5C belongs to the character and is copied,
    // while a single 5C becomes a slash.
    const size_t n = Cp932CharLength(stored, i);
    if (n == 1 && stored[i] == '\\') {
      path += '/';
    } else {
      path.append(stored, i, n);
    }
    i += n;
  }
  return Cp932ToUtf8(path);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  // With the error code, a failed lookup counts as no file instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

}  // namespace

std::string ShellLinkLocalPath(const std::string& stored) { return LocalForm(stored); }

bool ParseShellLink(std::string_view bytes, CShellLinkInfo* out, std::string* error) {
  const CReader r(bytes);
  uint32_t headerSize = 0, flags = 0;
  // The size test covers all 76 bytes, so the fixed reads at 4, 20 and 56 below cannot fail and
  // their results need no check.
  if (!r.U32(0, &headerSize) || headerSize != kHeaderSize || r.Size() < kHeaderSize)
    return Fail(error, "not a shortcut: the header is missing or of the wrong size");
  // The length is given because the class id contains zero bytes.
  if (r.Slice(4, 16) != std::string_view(reinterpret_cast<const char*>(kLinkClsid), 16))
    return Fail(error, "not a shortcut: wrong class id");
  r.U32(20, &flags);
  size_t at = kHeaderSize;
  // Filled here and moved to the caller only after the last check, so a refusal halfway leaves
  // *out as it was.
  CShellLinkInfo info;
  uint32_t iconIndex = 0;
  r.U32(kIconIndexAt, &iconIndex);
  // The field is signed: 0xFFFFFFFF becomes -1.
  info.iconIndex = static_cast<int32_t>(iconIndex);

  if (flags & kHasIdList) {
    uint32_t idListSize = 0;
    // U16 comes first: its success means two bytes are left, so the subtraction cannot wrap. A
    // size of 20 moves the offset from 76 to 98.
    if (!r.U16(at, &idListSize) || r.Size() - at - 2 < idListSize)
      return Fail(error, "truncated shortcut: the id list runs past the end");
    at += 2 + idListSize;
  }

  if (flags & kHasLinkInfo) {
    uint32_t size = 0, header = 0, infoFlags = 0, localOffset = 0, suffixOffset = 0;
    // 0x1C is seven 4-byte words, enough for the reads up to offset 24 below.
    if (!r.U32(at, &size) || size < 0x1C || size > r.Size() - at)
      return Fail(error, "truncated shortcut: the link info runs past the end");
    if (!r.U32(at + 4, &header) || header < 0x1C || header > size || !r.U32(at + 8, &infoFlags) ||
        !r.U32(at + 16, &localOffset) || !r.U32(at + 24, &suffixOffset))
      return Fail(error, "damaged shortcut: bad link info header");
    const size_t end = at + size;
    if (infoFlags & kVolumeAndLocalPath) {
      // Offsets count from the start of the link info. One below header would point into the
      // header words, and the terminating zero must come before end.
      if (localOffset < header || localOffset >= size || !r.CString(at + localOffset, end, &info.localBasePath))
        return Fail(error, "damaged shortcut: bad local base path");
    }
    if (suffixOffset != 0) {
      if (suffixOffset < header || suffixOffset >= size || !r.CString(at + suffixOffset, end, &info.commonPathSuffix))
        return Fail(error, "damaged shortcut: bad common path suffix");
    }
    // Continues from the declared size, wherever the strings inside ended.
    at = end;
  }

  const uint32_t unit = (flags & kIsUnicode) ? 2 : 1;
  // The list order is the storage order. Name and working dir are not kept, but must be here so
  // that their bytes are stepped over.
  for (uint32_t bit : {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
    if (!(flags & bit)) continue;
    uint32_t count = 0;
    // Whole characters that still fit: with 5 bytes left and 2-byte units, a count of 2 passes and
    // 3 is refused.
    if (!r.U16(at, &count) || (r.Size() - at - 2) / unit < count)
      return Fail(error, "truncated shortcut: a string runs past the end");
    const std::string_view chars = r.Slice(at + 2, count * unit);
    std::string text = unit == 2 ? FromUtf16(chars) : std::string(chars);
    if (bit == kHasRelativePath) info.relativePath = std::move(text);
    else if (bit == kHasArguments) info.arguments = std::move(text);
    else if (bit == kHasIconLocation) info.iconLocation = std::move(text);
    at += 2 + count * unit;
  }
  *out = std::move(info);
  return true;
}

bool ReadShellLinkFile(const std::string& path, CShellLinkInfo* out, std::string* error) {
  // A regular file only, opened without waiting (a FIFO named ".lnk" would
  // hold the reader for ever).
  std::string bytes;
  switch (ReadInputFile(path, kMaxFile, &bytes)) {
    case InputFileStatus::Read: return ParseShellLink(bytes, out, error);
    case InputFileStatus::TooLarge: return Fail(error, "not a shortcut: the file is too large");
    default: return Fail(error, "the shortcut file cannot be opened");
  }
}

// True means only that the shortcut was read, not that *target exists.
bool ResolveShellLink(const std::string& linkPath, std::string* target) {
  CShellLinkInfo info;
  if (!ReadShellLinkFile(linkPath, &info)) return false;
  const std::string stored = LocalForm(info.TargetPath());
  if (IsFile(stored)) {
    *target = stored;
    return true;
  }
  if (!info.relativePath.empty()) {
    const std::filesystem::path folder = std::filesystem::path(linkPath).parent_path();
    // The dots are resolved in the text alone: folder "/s" with "..\d\x.txt" gives "/d/x.txt". A
    // path that starts with a slash replaces the folder.
    const std::string relative = (folder / LocalForm(info.relativePath)).lexically_normal().string();
    if (IsFile(relative)) {
      *target = relative;
      return true;
    }
  }
  *target = stored;
  // No candidate was a file. Without link info the stored target is empty, so callers must be
  // ready for that.
  return true;
}
