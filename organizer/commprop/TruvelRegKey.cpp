#include "TruvelRegKey.h"

#include "Registry.h"

namespace {
// The largest text value the store takes, as the readers' buffer allows.
constexpr size_t kMaxText = 102400;
}  // namespace

bool CTruvelRegKey::Open(const std::string& path) {
  Close();
  if (!Registry::KeyExists(path)) return false;
  m_path = path;
  return true;
}

bool CTruvelRegKey::OpenOrMake(const std::string& path, const std::string& parent) {
  Close();
  if (!Registry::KeyExists(parent)) return false;
  m_path = path;
  return true;
}

std::optional<int32_t> CTruvelRegKey::ReadLong(const std::string& name) const {
  if (!IsOpen()) return std::nullopt;
  const auto value = Registry::ReadDword(m_path, name);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<std::string> CTruvelRegKey::ReadText(const std::string& name) const {
  if (!IsOpen()) return std::nullopt;
  auto value = Registry::ReadString(m_path, name);
  if (!value || value->size() > kMaxText) return std::nullopt;
  // Texts are stored without their terminating zero, but a writer may have
  // counted it: take it off when it is there, and only then.
  if (!value->empty() && value->back() == '\0') value->pop_back();
  return value;
}

bool CTruvelRegKey::WriteLong(const std::string& name, int32_t value) {
  return IsOpen() && Registry::WriteDword(m_path, name, static_cast<uint32_t>(value));
}

bool CTruvelRegKey::WriteText(const std::string& name, const std::string& value) {
  return IsOpen() && Registry::WriteString(m_path, name, value);
}
