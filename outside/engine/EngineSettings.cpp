// Per-database settings: sections and keys (methods 63-66) and the one-day
// view and board values (methods 76-81).
#include "EngineImpl.h"

#include <charconv>

// Accepts only text that from_chars reads to its last character and that fits 32 bits: "-12" gives
// -12, while "", "12a", " 5", "+5" and "2147483648" give nullopt.
std::optional<int32_t> ParseDecimal(std::string_view text) {
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr == text.data() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

bool CULDAEngine::EstFileWriteLong(int32_t db, const char* section, const char* key, int32_t value) {
  return EstFileWriteStr(db, section, key, std::to_string(value).c_str());
}

// def goes into *value before the read, so the caller has a usable number even on false, whether
// the key is missing or its text is no number, such as "12a".
bool CULDAEngine::EstFileReadLong(int32_t db, const char* section, const char* key, int32_t def, int32_t* value) {
  if (!value) return false;
  *value = def;
  std::string text;
  if (!EstFileReadStr(db, section, key, "", text)) return false;
  const auto number = ParseDecimal(text);
  if (!number) return false;
  *value = *number;
  return true;
}

bool CULDAEngine::EstFileWriteStr(int32_t db, const char* section, const char* key, const char* value) {
  if (!section || !key || !value) return false;
  const std::string_view text(value);
  // The limit counts bytes; a longer value is refused whole, not cut.
  if (text.size() > kMaxValueLength) return false;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return false;
  return call->WriteAtomically([&] { return call->SetSetting(section, key, std::string(text)); });
}

// out is set on each path, with a null def read as empty. Only the return value tells a stored
// text equal to def from a missing one.
bool CULDAEngine::EstFileReadStr(int32_t db, const char* section, const char* key, const char* def,
                                 std::string& out) {
  out = def ? def : "";
  if (!section || !key) return false;
  int32_t status = ENG_OK;
  auto call = d->Db(db, &status);
  if (!call) return false;
  const auto value = call->Setting(section, key);
  if (!value) return false;
  out = *value;
  return true;
}

namespace {

// Stores the number as decimal text, the form GetViewValue parses back, so a setter and its getter
// must pass the same key.
bool SetViewValue(CULDAEngine::Impl& impl, int32_t db, const char* key, int32_t value) {
  return impl.SetMeta(db, key, std::to_string(value)) == ENG_OK;
}

// Unlike EstFileReadLong, this leaves *value untouched on failure: the caller must check the
// result or set a default first.
bool GetViewValue(CULDAEngine::Impl& impl, int32_t db, const char* key, int32_t* value) {
  if (!value) return false;
  int32_t status = ENG_OK;
  auto call = impl.Db(db, &status);
  if (!call) return false;
  const auto text = call->Meta(key);
  const auto number = text ? ParseDecimal(*text) : std::nullopt;
  if (!number) return false;
  *value = *number;
  return true;
}

}  // namespace

bool CULDAEngine::Set1DayView(int32_t db, int32_t value) { return SetViewValue(*d, db, "oneday.view", value); }
bool CULDAEngine::Set1DayMode(int32_t db, int32_t value) { return SetViewValue(*d, db, "oneday.mode", value); }
bool CULDAEngine::SetPBMode(int32_t db, int32_t value) { return SetViewValue(*d, db, "board.mode", value); }
bool CULDAEngine::Get1DayView(int32_t db, int32_t* value) { return GetViewValue(*d, db, "oneday.view", value); }
bool CULDAEngine::Get1DayMode(int32_t db, int32_t* value) { return GetViewValue(*d, db, "oneday.mode", value); }
bool CULDAEngine::GetPBMode(int32_t db, int32_t* value) { return GetViewValue(*d, db, "board.mode", value); }
