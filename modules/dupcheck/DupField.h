#pragma once
// The values the duplicate check compares, one list per record.
//
// DupField holds one field of a record as the check encodes it:
//  - a text: its bytes followed by one zero byte;
//  - a date value: the first date text and a zero byte, then, when there is
//    a second date, its text and a zero byte; a date reads "YYYYMMDDhhmmss",
//    or "YYYYMMDD" when taken as a day only;
//  - a flag: "1" when the record's flag is 1, else "0" (each with its zero byte).
// Two values are the same when their bytes are (length included).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPIMTime;

struct DupField {
  std::string code;   // four-character field code
  std::string value;  // the encoded bytes; value.size() is the length
};

using DupFields = std::vector<DupField>;

// The field of code in fields, or null.
const DupField* FindDupField(const DupFields& fields, std::string_view code);

// Encoders.
DupField MakeTextField(std::string code, std::string_view text);
DupField MakeFlagField(std::string code, int flag);
// A date as a full date-time, or as a day when dayOnly.
std::string DupDateText(const CPIMTime& when, bool dayOnly);
DupField MakeDateField(std::string code, const std::string& first);
DupField MakePeriodField(std::string code, const std::string& first, const std::string& second);

// The first and second date texts of a date value (second empty when absent).
void SplitDateField(const DupField& field, std::string& first, std::string& second);
