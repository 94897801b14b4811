#pragma once
// Shortcut files (".lnk"), written: the counterpart of ShellLink.h's reader.
// A written shortcut holds the 76-byte header (flag 0x02, HasLinkInfo, only:
// no id list, no description) and a link info with a volume id of no label
// and the target as its local base path (CP932, slashes written as
// backslashes, as the Windows form of the path), the common path suffix empty.
// The file is written whole through a temporary file renamed over it.
#include <string>

// target: a local (UTF-8) path. False when the path cannot be written.
bool WriteShellLinkFile(const std::string& path, const std::string& target);
// The bytes of such a shortcut.
std::string BuildShellLink(const std::string& target);
