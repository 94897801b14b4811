#pragma once
// CCommPropStore: the communication settings in the registry. The suite's
// key Software\Velto\KORVSTL must exist (it is made with the suite's
// folder); each value is read or written through its own opening of the
// subkey "CommProp", so nothing is cached between calls. Reading a value
// that is missing or of another type gives the caller's default.
//
// Writing makes "CommProp" when the suite's key exists: on this system no
// installer makes it beforehand, and settings that could never be stored
// would make the settings page useless.
#include <cstdint>
#include <string>

class CCommPropStore {
 public:
  CCommPropStore();
  bool HasSuiteKey() const { return m_suiteKey; }

  int32_t ReadLong(const char* name, int32_t defaultValue) const;
  std::string ReadText(const char* name, const std::string& defaultValue) const;
  bool WriteLong(const char* name, int32_t value);
  bool WriteText(const char* name, const std::string& value);

  static const char* SuiteKey();
  static const char* CommKey();

 private:
  bool m_suiteKey = false;
};
