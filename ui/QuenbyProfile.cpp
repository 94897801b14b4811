// The application profile over the suite's registry key: a section is a
// subkey of Software\Velto\KORVSTL, the empty section the key itself, so the
// profile's "ROOTDIR" is the very value the kit reads. Numbers are stored as
// double words and read back signed.
#include "QuenbyApp.h"

#include "CodePage.h"
#include "DataRoot.h"
#include "Registry.h"

#include <cstring>

namespace {

constexpr const char* kSuiteKey = "Software\\Velto\\KORVSTL";

std::string KeyOf(const char* section) {
  if (!section || !*section) return kSuiteKey;
  return std::string(kSuiteKey) + "\\" + section;
}

}  // namespace

int CQuenbyApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
  const auto value = Registry::ReadDword(KeyOf(section), key ? key : "");
  return value ? static_cast<int>(static_cast<int32_t>(*value)) : defaultValue;
}

std::string CQuenbyApp::GetProfileString(const char* section, const char* key, const char* defaultValue) const {
  const std::string name = key ? key : "";
  const bool root = (!section || !*section) && name == "ROOTDIR";
  const auto value = Registry::ReadString(KeyOf(section), name);
  if (value && !(root && value->empty())) return *value;
  // No suite folder in the registry: the folder the engine uses.
  if (root) return Utf8ToCp932(SuiteDataFolder()) + "/";
  return defaultValue ? defaultValue : "";
}

bool CQuenbyApp::WriteProfileInt(const char* section, const char* key, int value) {
  return Registry::WriteDword(KeyOf(section), key ? key : "", static_cast<DWORD>(value));
}

bool CQuenbyApp::WriteProfileString(const char* section, const char* key, const std::string& value) {
  return Registry::WriteString(KeyOf(section), key ? key : "", value);
}
