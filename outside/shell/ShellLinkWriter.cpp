#include "ShellLinkWriter.h"

#include <cstdint>

#include "CodePage.h"
#include "ReplaceFile.h"

namespace {

void U16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void U32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The stored (CP932, backslash) form of a local path; a trail byte that
// equals "/" never occurs in CP932, so every slash is a separator.
std::string StoredForm(const std::string& local) {
  std::string path = Utf8ToCp932(local);
  for (size_t i = 0; i < path.size();) {
    const size_t n = Cp932CharLength(path, i);
    if (n == 1 && path[i] == '/') path[i] = '\\';
    i += n;
  }
  return path;
}

}  // namespace

std::string BuildShellLink(const std::string& target) {
  static const unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  std::string out;
  U32(out, 0x4C);
  out.append(reinterpret_cast<const char*>(kClsid), 16);
  U32(out, 0x02);          // HasLinkInfo
  U32(out, 0x20);          // file attributes: archive
  out.append(24, '\0');    // creation, access and write times
  U32(out, 0);             // file size
  U32(out, 0);             // icon index
  U32(out, 1);             // show command: normal
  U16(out, 0);             // hot key
  out.append(10, '\0');    // reserved
  const std::string base = StoredForm(target);
  const uint32_t header = 0x1C;
  const uint32_t volumeSize = 0x11;  // four words and an empty label
  const uint32_t volumeAt = header;
  const uint32_t baseAt = volumeAt + volumeSize;
  const uint32_t suffixAt = baseAt + static_cast<uint32_t>(base.size()) + 1;
  const uint32_t size = suffixAt + 1;
  U32(out, size);
  U32(out, header);
  U32(out, 0x01);  // a volume id and a local base path
  U32(out, volumeAt);
  U32(out, baseAt);
  U32(out, 0);     // no network part
  U32(out, suffixAt);
  U32(out, volumeSize);
  U32(out, 3);     // drive type: fixed
  U32(out, 0);     // serial number
  U32(out, 0x10);  // label offset
  out.push_back('\0');
  out += base;
  out.push_back('\0');
  out.push_back('\0');  // empty common path suffix
  U32(out, 0);          // no extra blocks
  return out;
}

bool WriteShellLinkFile(const std::string& path, const std::string& target) {
  return WriteFileReplacing(path, BuildShellLink(target));
}
