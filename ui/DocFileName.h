#pragma once
// File names that come from records or drops are joined to a folder only as
// a plain base name: no path separator of either system, no "." or "..",
// no control character. Names here are byte strings (CP932 from records,
// local path bytes from the file system); CP932 trail bytes equal to '\\'
// are part of their character, not separators.
#include <string>
#include <string_view>

namespace DocFileName {

// True for a name usable as one entry of a folder.
bool IsSafeBaseName(std::string_view name);
// As above, for a CP932 name: a two-byte character may hold a 0x5C byte,
// but a lead byte must be followed by a byte of the trail range (0x40-0x7E,
// 0x80-0xFC), never by '/' or a control byte, and must not end the name.
bool IsSafeCp932BaseName(std::string_view name);
// folder + "/" + name, without doubling a separator at the folder's end.
std::string Join(const std::string& folder, const std::string& name);
// The last element of a local path.
std::string BaseName(const std::string& path);
// A name in folder that no entry uses yet: name itself, else "stem (2).ext", "stem (3).ext", ...
std::string UniqueName(const std::string& folder, const std::string& name);

}  // namespace DocFileName
