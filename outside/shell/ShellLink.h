#pragma once
// Shortcut files (".lnk"), read.
//
// Format (little-endian throughout):
//   header       76 bytes: size 0x4C, the class id
//                01140200-0000-0000-C000-000000000046, link flags (4 bytes),
//                file attributes, three file times, file size, icon index
//                (signed, at offset 56), show command, hot key and reserved
//                words
//   id list      when flag 0x01 (HasLinkTargetIDList): a 2-byte size and
//                that many bytes, skipped
//   link info    when flag 0x02 (HasLinkInfo): a 4-byte size counting
//                itself, a 4-byte header size, link-info flags (0x01: a
//                volume and local base path), then the offsets of the volume
//                id, the local base path, the network part and the common
//                path suffix, each from the start of the link info; both
//                paths are zero-terminated ANSI (CP932) strings; a header of
//                0x24 bytes or more adds Unicode offsets, not read here
//   strings      each present when its flag is set, in this order: name
//                0x04, relative path 0x08, working dir 0x10, arguments 0x20,
//                icon location 0x40: a 2-byte count of characters, then the
//                characters, UTF-16LE when flag 0x80 (IsUnicode), else ANSI
//   extra blocks not read
//
// Every size and offset is checked against the bytes that are there: a
// short or inconsistent file is refused, never read past its end.
#include <cstdint>
#include <string>
#include <string_view>

struct CShellLinkInfo {
  std::string localBasePath;     // CP932, as stored (a Windows path)
  std::string commonPathSuffix;  // CP932
  std::string relativePath;      // CP932, relative to the shortcut's folder
  std::string arguments;         // CP932, the command-line arguments (flag 0x20)
  std::string iconLocation;      // CP932, the file holding the icon (flag 0x40), as stored
  int32_t iconIndex = 0;         // the icon's index inside that file
  // The stored target: local base path followed by the common path suffix.
  std::string TargetPath() const { return localBasePath + commonPathSuffix; }
};

// Reads a shortcut from its bytes; false (out untouched, *error says why
// in words) when they are not a well-formed shortcut.
bool ParseShellLink(std::string_view bytes, CShellLinkInfo* out, std::string* error = nullptr);
// Reads the shortcut file at path (a local path).
bool ReadShellLinkFile(const std::string& path, CShellLinkInfo* out, std::string* error = nullptr);

// The local file (a UTF-8 path) that the shortcut at linkPath (a local
// path) stands for: the stored target when it names an existing local file
// (backslashes read as slashes), else the relative path taken from the
// shortcut's folder when that exists, else the stored target as read. False
// when the shortcut cannot be read.
bool ResolveShellLink(const std::string& linkPath, std::string* target);

// A stored (CP932, backslash) path in its local form: UTF-8 with slashes.
std::string ShellLinkLocalPath(const std::string& stored);
