#pragma once
// CTruvelRegKey: one open registry key under the current user, opened (never
// created) and closed by the settings store. A value of another type than
// asked for reads as missing.
#include <cstdint>
#include <optional>
#include <string>

class CTruvelRegKey {
 public:
  CTruvelRegKey() = default;
  ~CTruvelRegKey() { Close(); }
  CTruvelRegKey(const CTruvelRegKey&) = delete;
  CTruvelRegKey& operator=(const CTruvelRegKey&) = delete;

  // Opens path (closing an open key first); false when it does not exist.
  bool Open(const std::string& path);
  // Opens path, making it when its parent exists; false otherwise.
  bool OpenOrMake(const std::string& path, const std::string& parent);
  void Close() { m_path.clear(); }
  bool IsOpen() const { return !m_path.empty(); }

  std::optional<int32_t> ReadLong(const std::string& name) const;
  // The stored text; a trailing NUL kept with it is dropped, nothing else.
  std::optional<std::string> ReadText(const std::string& name) const;
  bool WriteLong(const std::string& name, int32_t value);
  bool WriteText(const std::string& name, const std::string& value);

 private:
  std::string m_path;
};
