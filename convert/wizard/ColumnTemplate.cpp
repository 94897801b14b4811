#include "ColumnTemplate.h"

#include "InputFile.h"

#include <cstdint>
#include <cstring>

namespace {

// A template file names a few column lists; no real one comes near this.
constexpr size_t kLargestTemplateFile = 1u << 20;

const char kHeader[] = "VELTO Korvastel CSV Template Ver2.0";
const char* const kKeys[] = {"O0_10", "O1_10", "O1_13", "O2_10", "O3_10", "O4_10", "O4_13"};

// A column's field number: blanks, a sign and digits, and blanks after them
// (an empty item is 0), within what 32 bits hold. False for anything else
// ("3x", "1 1", "0x10", "1e3", a full-width digit, a number past 32 bits):
// such an item names no field the template's writer can have meant.
bool ColumnNumber(const std::string& item, int32_t* out) {
  const auto blank = [&](size_t at) { return item[at] == ' ' || item[at] == '\t'; };
  size_t i = 0;
  while (i < item.size() && blank(i)) ++i;
  bool negative = false;
  if (i < item.size() && (item[i] == '-' || item[i] == '+')) negative = item[i++] == '-';
  const size_t digits = i;
  int64_t value = 0;
  for (; i < item.size() && item[i] >= '0' && item[i] <= '9'; ++i) {
    value = value * 10 + (item[i] - '0');
    if (value > INT32_MAX) return false;
  }
  const bool none = i == digits;
  while (i < item.size() && blank(i)) ++i;
  if (i < item.size() || (none && !item.empty())) return false;
  *out = static_cast<int32_t>(negative ? -value : value);
  return true;
}

bool IsKey(const std::string& line) {
  for (const char* key : kKeys)
    if (line.compare(0, 5, key) == 0) return true;
  return false;
}

}  // namespace

std::vector<int32_t> ParseColumnList(const std::string& values, std::string* refused) {
  std::vector<int32_t> list;
  size_t start = 0;
  while (true) {
    const size_t comma = values.find(',', start);
    const std::string item = values.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos && item.empty() && !list.empty()) break;  // trailing comma
    int32_t field = -1;
    if (item != "*" && !ColumnNumber(item, &field)) {
      if (refused && refused->empty()) *refused = item;
      field = -1;
    }
    list.push_back(field);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return list;
}

SColumnTemplates ParseTemplates(const std::string& bytes) {
  SColumnTemplates result;
  bool headerSeen = false;
  bool open = false;
  SColumnTemplate current;
  size_t pos = 0;
  while (true) {
    const size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) break;  // the unterminated rest is not a line
    const std::string line = bytes.substr(pos, end - pos);
    pos = end + 2;
    if (line.empty() || line[0] == ';') continue;
    if (!headerSeen) {
      if (line != kHeader) {
        SColumnTemplates bad;
        bad.malformed = true;
        return bad;
      }
      headerSeen = true;
      continue;
    }
    if (line.size() < 5) continue;
    if (line.compare(0, 5, "TITLE") == 0) {
      if (open) result.templates.push_back(std::move(current));
      current = SColumnTemplate{};
      current.title = line.size() > 6 ? line.substr(6) : std::string();
      open = true;
    } else if (IsKey(line) && open) {
      std::string refused;
      current.lists.push_back(ParseColumnList(line.size() > 6 ? line.substr(6) : std::string(), &refused));
      if (current.refusedItem.empty() && !refused.empty()) {
        current.refusedItem = refused;
        current.refusedKey = line.substr(0, 5);
      }
    }
  }
  if (open) result.templates.push_back(std::move(current));
  // A file with no header at all (empty, truncated before its first line
  // end, only comments) is as unusable as one with a wrong header.
  result.valid = headerSeen;
  result.malformed = !headerSeen;
  return result;
}

SColumnTemplates ReadTemplates(const std::string& dataFolder) {
  if (dataFolder.empty()) return {};
  const std::string path = dataFolder + (dataFolder.back() == '/' ? "" : "/") + "Csvtmp.dat";
  std::string bytes;
  switch (ReadInputFile(path, kLargestTemplateFile, &bytes)) {
    case InputFileStatus::Read: return ParseTemplates(bytes);
    case InputFileStatus::Missing: return {};
    default: {
      SColumnTemplates bad;
      bad.malformed = true;
      return bad;
    }
  }
}

int GetTemplatePosition(int attribute, int variant) {
  switch (attribute) {
    case 1: return variant == 2 ? 2 : 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return variant == 2 ? 6 : 5;
    default: return 0;
  }
}

int GetTemplateVariant(int attribute, int firstRecordFields) {
  if (attribute == 1 && firstRecordFields == 10) return 2;
  if (attribute == 4 && firstRecordFields == 31) return 2;
  return 1;
}
