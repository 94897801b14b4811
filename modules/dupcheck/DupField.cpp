/*
 * Encodes field values as zero-terminated bytes and takes date values apart again. The encoders
 * all go through MakeTextField, and MakePeriodField appends its second part to that result.
 * SplitDateField relies on this layout.
 */
#include "DupField.h"

#include "PIMTime.h"

#include <cstdio>

// The pointer leads into fields and holds only until that vector changes.
const DupField* FindDupField(const DupFields& fields, std::string_view code) {
  for (const DupField& f : fields)
    if (f.code == code) return &f;
  return nullptr;
}

// An empty text still gives one byte, so an encoded value has a size of at least 1.
DupField MakeTextField(std::string code, std::string_view text) {
  DupField f{std::move(code), std::string(text)};
  f.value.push_back('\0');
  return f;
}

DupField MakeFlagField(std::string code, int flag) { return MakeTextField(std::move(code), flag == 1 ? "1" : "0"); }

std::string DupDateText(const CPIMTime& when, bool dayOnly) {
  char text[32];
  if (dayOnly)
    std::snprintf(text, sizeof text, "%4d%02d%02d", when.GetYear(), when.GetMonth(), when.GetDay());
  else
    std::snprintf(text, sizeof text, "%4d%02d%02d%02d%02d%02d", when.GetYear(), when.GetMonth(), when.GetDay(),
                  when.GetHour(), when.GetMinute(), when.GetSecond());
  return text;
}

DupField MakeDateField(std::string code, const std::string& first) { return MakeTextField(std::move(code), first); }

DupField MakePeriodField(std::string code, const std::string& first, const std::string& second) {
  DupField f = MakeTextField(std::move(code), first);
  f.value += second;
  f.value.push_back('\0');
  return f;
}

// "20240510" and "20240511" make 18 bytes with zeros at 8 and 17, so the second text is the 8
// bytes from 9. A single day has 9 bytes and returns early.
void SplitDateField(const DupField& field, std::string& first, std::string& second) {
  const std::string& v = field.value;
  const size_t nul = v.find('\0');
  first = v.substr(0, nul);
  second.clear();
  if (nul == std::string::npos || nul + 1 >= v.size()) return;
  const size_t nul2 = v.find('\0', nul + 1);
  second = v.substr(nul + 1, nul2 == std::string::npos ? std::string::npos : nul2 - nul - 1);
}
