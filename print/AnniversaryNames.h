#pragma once
// CAnniversaryNames: the names of a database's holidays and anniversaries by
// the days they fall on (HolidayDay.h), from one walk of their folder: a page
// of many days, and a job of many pages, asks for each day without reading
// the folder again. A day is named by the first record in the folder's order
// that falls on it, as a walk of the folder for that day alone would name it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CPIMTime;
class CULDAObj;

class CAnniversaryNames {
 public:
  // Reads the folder of db through obj, asking goOn at each record; false
  // when it stopped the walk or the folder could not be read (then no day is
  // named).
  bool Read(CULDAObj& obj, int32_t db, const std::function<bool()>& goOn);
  // The name of day, null when nothing falls on it.
  const std::string* NameOf(const CPIMTime& day) const;
  void Clear();

 private:
  // The first record (its index) of each kind of day: a yearly date (month
  // and day), one year's date, a weekday rule.
  std::vector<std::string> m_names;
  std::unordered_map<int64_t, size_t> m_yearly;
  std::unordered_map<int64_t, size_t> m_dated;
  std::unordered_map<std::string, size_t> m_rules;
};
