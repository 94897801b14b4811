#pragma once
// How the registry's key paths, value names and values are spelt in the INI
// file (see RegistryKeys.cpp for the layout). Used by the registry's reads
// and by its locked writes.
#include "WinTypes.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Registry::keys {

// Marks a value's entry among its key's entries (a subkey is a group).
inline constexpr char kValueMark = '.';
inline constexpr const char* kHexDigits = "0123456789abcdef";

// The QSettings group of a key path; empty for the root.
QString GroupOf(const std::string& keyPath);
// The entry of a value of a key.
QString ValueKey(const std::string& keyPath, const std::string& name);
// The name an entry was written for (its escapes undone).
std::string Unescape(const QString& key);

std::string ToHex(const BYTE* data, size_t size, char separator);
// Reads pairs of hex digits, with separator between pairs when given.
std::optional<std::vector<BYTE>> FromHex(std::string_view text, char separator);

}  // namespace Registry::keys
