#include "AppListCodec.h"

#include "AppNames.h"
#include "CodePage.h"

#include <climits>
#include <optional>

namespace {

std::string Quoted(std::string_view field) {
  std::string out = "\"";
  for (const char c : field) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + '"';
}

// The line the list file holds for e.
std::string EntryLine(const CAppEntry& e) {
  return Quoted(e.name) + ',' + Quoted(e.programPath) + ',' + Quoted(e.arguments) + ',' + Quoted(e.iconFile) + ',' +
         Quoted(std::to_string(e.iconIndex)) + ',' + Quoted(std::to_string(e.state));
}

// The next line of bytes from *at, without its LF and a CR before it;
// *work counts the bytes stepped over to find its end.
std::string_view NextLine(std::string_view bytes, size_t* at, size_t* work) {
  const size_t start = *at;
  size_t end = bytes.find('\n', start);
  if (end == std::string_view::npos) {
    end = bytes.size();
    *at = end;
  } else {
    *at = end + 1;
  }
  *work += *at - start;
  if (end < bytes.size() && end > start && bytes[end - 1] == '\r') --end;
  return bytes.substr(start, end - start);
}

// A signed decimal after blanks, and nothing else: an empty field is 0 (an
// empty number is read so and written back "0"); any other byte after the
// digits makes no number (nullopt), never the digits before it. A value past
// an int's range stays out of every range asked for.
std::optional<int> ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == text.size()) return 0;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  const size_t digits = i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (i == digits || i != text.size()) return std::nullopt;
  value = negative ? -value : value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool ParseCurrentLine(std::string_view line, CAppEntry* entry, size_t* work) {
  if (line.empty() || line[0] != '"') return false;
  std::vector<std::string> fields;
  std::string field;
  bool closed = false;
  for (size_t i = 1; i < line.size(); ++i) {
    ++*work;
    const char c = line[i];
    if (c != '"') {
      field += c;
      continue;
    }
    // A quote inside a field is written twice, and a closing one is
    // followed by the line's end or by a comma and the next field's opening
    // quote. Anything else is no line the launcher wrote: it is refused
    // whole, never read by a guess at what was meant.
    if (i + 1 < line.size() && line[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (i + 2 < line.size() && line[i + 1] == ',' && line[i + 2] == '"') {
      fields.push_back(std::move(field));
      field.clear();
      i += 2;
    } else if (i + 1 == line.size()) {
      fields.push_back(std::move(field));
      closed = true;
    } else {
      return false;
    }
  }
  if (!closed || fields.size() < 6) return false;
  const std::optional<int> state = ReadNumber(fields.back());
  const std::optional<int> iconIndex = ReadNumber(fields[4]);
  if (!state || *state < kAppRegistered || *state > kAppDropped || !iconIndex) return false;
  entry->name = std::move(fields[0]);
  entry->programPath = std::move(fields[1]);
  entry->arguments = std::move(fields[2]);
  entry->iconFile = std::move(fields[3]);
  entry->iconIndex = *iconIndex;
  entry->state = *state;
  return true;
}

// Whether the line the entry is written as is one the reading takes: an
// empty number is written "0", a lone quote twice and an old-form path
// after its short names are expanded, so a line read at the bound may be
// written longer than any line is read, and the entry would be lost at the
// next load.
bool Writable(const CAppEntry& entry, size_t* work) {
  const std::string line = EntryLine(entry);
  *work += line.size();
  return line.size() <= kAppListLongestLine;
}

bool HasControlByte(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool ParseOldLine(std::string_view line, const std::function<std::string(const std::string&)>& expand,
                  CAppEntry* entry, size_t* work) {
  // The control check, the file name and its cut each go over the line once.
  *work += 3 * line.size();
  if (line.size() < 2 || HasControlByte(line.substr(0, line.size() - 1))) return false;
  const std::string raw(line.substr(0, line.size() - 1));
  entry->state = line.back() == '0' ? kAppRegistered : kAppExcluded;
  const std::string file = FileNameOf(raw);
  entry->name = file.size() >= 4 ? file.substr(0, Cp932CutLength(file, file.size() - 4)) : std::string();
  entry->programPath = expand ? expand(raw) : raw;
  entry->arguments.clear();
  entry->iconFile.clear();
  entry->iconIndex = 0;
  return true;
}

}  // namespace

std::string EncodeAppList(const CAppList& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    text += i == 0 ? std::string(kAppListHeader) : std::string();
    text += "\r\n";
    text += EntryLine(list[i]);
  }
  return text;
}

CAppList DecodeAppList(std::string_view bytes, const std::function<std::string(const std::string&)>& expand,
                       bool* oldForm, size_t* unread, size_t* work) {
  size_t steps = 0;
  CAppList list;
  size_t at = 0;
  bool old = true;
  if (!bytes.empty()) {
    size_t afterHeader = 0;
    old = NextLine(bytes, &afterHeader, &steps) != kAppListHeader;
    if (!old) at = afterHeader;
  }
  if (oldForm) *oldForm = old;
  size_t passedOver = 0;
  while (at < bytes.size()) {
    const std::string_view line = NextLine(bytes, &at, &steps);
    CAppEntry entry;
    if (line.size() <= kAppListLongestLine &&
        (old ? ParseOldLine(line, expand, &entry, &steps) : ParseCurrentLine(line, &entry, &steps)) &&
        Writable(entry, &steps))
      list.push_back(std::move(entry));
    else if (!line.empty())
      ++passedOver;
  }
  if (unread) *unread = passedOver;
  if (work) *work = steps;
  return list;
}

std::vector<std::string> DecodeExclusions(std::string_view bytes, size_t* work) {
  size_t steps = 0;
  std::vector<std::string> names;
  size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view line = NextLine(bytes, &at, &steps);
    if (!line.empty() && line.size() <= kAppListLongestLine) names.emplace_back(line);
  }
  if (work) *work = steps;
  return names;
}
