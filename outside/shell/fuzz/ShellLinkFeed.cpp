#include "ShellLinkFeed.h"

#include "ShellLink.h"
#include "ShellLinkWriter.h"

#include <string_view>

namespace {

bool Same(const CShellLinkInfo& a, const CShellLinkInfo& b) {
  return a.localBasePath == b.localBasePath && a.commonPathSuffix == b.commonPathSuffix &&
         a.relativePath == b.relativePath && a.arguments == b.arguments && a.iconLocation == b.iconLocation &&
         a.iconIndex == b.iconIndex;
}

// The stored target, written as the suite writes a shortcut and read back,
// in its local form; false when the written shortcut does not read.
bool Trip(const std::string& local, std::string* back) {
  CShellLinkInfo again;
  if (!ParseShellLink(BuildShellLink(local), &again)) return false;
  *back = ShellLinkLocalPath(again.TargetPath());
  return true;
}

}  // namespace

std::string FeedShellLink(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CShellLinkInfo info;
  info.arguments = "untouched";
  std::string error;
  if (!ParseShellLink(bytes, &info, &error)) {
    if (error.empty()) return "a refused shortcut says nothing of why";
    if (info.arguments != "untouched") return "a refused shortcut changed what it was given";
    return {};
  }
  // Each text is bytes of the file, at most two CP932 bytes a UTF-16 unit.
  // (The two parts of the target may be the same bytes: the link info's
  // offsets may point into one another.)
  for (const std::string* text : {&info.localBasePath, &info.commonPathSuffix, &info.relativePath, &info.arguments,
                                  &info.iconLocation})
    if (text->size() > size) return "a text longer than the shortcut was read";

  CShellLinkInfo longer;
  std::string more(bytes);
  more.append(300, '\xA5');
  if (!ParseShellLink(more, &longer, &error)) return "the shortcut with bytes after it is refused: " + error;
  if (!Same(info, longer)) return "the shortcut with bytes after it reads otherwise";

  const std::string local = ShellLinkLocalPath(info.TargetPath());
  std::string once, twice;
  if (!Trip(local, &once)) return "the target written back as a shortcut does not read";
  if (!Trip(once, &twice)) return "the target written back twice does not read";
  if (once != twice) return "the target written back twice comes back otherwise";
  return {};
}
