#include "DocFileName.h"

#include "CodePage.h"

#include <filesystem>
#include <system_error>

namespace DocFileName {

namespace {

bool IsBadByte(unsigned char c) { return c < 0x20 || c == 0x7F || c == '/' || c == '\\'; }

bool IsDotName(std::string_view name) { return name.empty() || name == "." || name == ".."; }

// The second bytes of CP932's two-byte characters (0x5C among them).
bool IsCp932TrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace

bool IsSafeBaseName(std::string_view name) {
  if (IsDotName(name) || name.size() > 255) return false;
  for (unsigned char c : name) {
    if (IsBadByte(c)) return false;
  }
  return true;
}

bool IsSafeCp932BaseName(std::string_view name) {
  if (IsDotName(name) || name.size() > 255) return false;
  for (size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (IsDBCSLeadByte(byte)) {
      // Only a byte of the trail range completes the character: a lead byte
      // before '/' (or any other byte) would leave that byte standing alone
      // where the name is read, so the name would not be one element.
      if (at + 1 == name.size() || !IsCp932TrailByte(static_cast<unsigned char>(name[at + 1]))) return false;
      at += 2;
      continue;
    }
    if (IsBadByte(byte)) return false;
    ++at;
  }
  return true;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string BaseName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string UniqueName(const std::string& folder, const std::string& name) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(Join(folder, name)), error)) return name;
  const size_t dot = name.rfind('.');
  const std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
  const std::string ext = (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
  for (int n = 2;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
    if (!std::filesystem::exists(std::filesystem::path(Join(folder, candidate)), error)) return candidate;
  }
}

}  // namespace DocFileName
