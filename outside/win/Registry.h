#pragma once
// The registry, kept as an INI file (QSettings). Key paths such as
// "Software\\Velto\\KORVSTL" under the current user; key and value names are
// matched without regard to case. The file is KORVASTEL_REGISTRY when set,
// else registry.ini in the user's config folder. A value of another type than
// asked for reads as missing.
#include "WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Registry {

std::string FilePath();

bool WriteString(const std::string& keyPath, const std::string& name, const std::string& value);
bool WriteDword(const std::string& keyPath, const std::string& name, DWORD value);
bool WriteBinary(const std::string& keyPath, const std::string& name, const std::vector<BYTE>& value);

std::optional<std::string> ReadString(const std::string& keyPath, const std::string& name);
std::optional<DWORD> ReadDword(const std::string& keyPath, const std::string& name);
std::optional<std::vector<BYTE>> ReadBinary(const std::string& keyPath, const std::string& name);

bool DeleteValue(const std::string& keyPath, const std::string& name);
bool DeleteKey(const std::string& keyPath);  // with its subkeys
bool KeyExists(const std::string& keyPath);
std::vector<std::string> ValueNames(const std::string& keyPath);

}  // namespace Registry
