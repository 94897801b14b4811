/*
 * Walks the folder once, filing each record's index under a yearly, dated or weekday-rule key,
 * then names a day by three lookups and the smallest index found. Read has to come before NameOf,
 * whose returned pointer lasts only until the next Read or Clear.
 */
#include "AnniversaryNames.h"

#include "FolderRead.h"
#include "Fukuro.h"
#include "HolidayDay.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {

int64_t DayKey(int month, int day) { return int64_t{month} * 100 + day; }
// 25 December gives 1225 as a day key, and 20241225 with the year 2024.
int64_t DateKey(int year, int month, int day) { return int64_t{year} * 10000 + DayKey(month, day); }

}  // namespace

void CAnniversaryNames::Clear() {
  m_names.clear();
  m_yearly.clear();
  m_dated.clear();
  m_rules.clear();
}

bool CAnniversaryNames::Read(CULDAObj& obj, int32_t db, const std::function<bool()>& goOn) {
  Clear();
  CFolderRead read(obj, db, FUKURO_ANNIVERSARY);
  if (!read.IsOpen()) return false;
  while (read.Next(1) != 0) {
    if (!goOn()) {
      Clear();
      return false;
    }
    CHolidayDay day;
    if (!ReadHolidayDay(obj, &day)) continue;
    // An earlier record keeps its day (emplace leaves a key held).
    const size_t index = m_names.size();
    if (day.dated) {
      const CPIMTime& d = day.date;
      if (day.kind == TIPFLAG_ANNIVERSARY) {
        m_yearly.emplace(DayKey(d.GetMonth(), d.GetDay()), index);
      } else {
        m_dated.emplace(DateKey(d.GetYear(), d.GetMonth(), d.GetDay()), index);
      }
    } else if (!day.rule.empty()) {
      m_rules.emplace(day.rule, index);
    } else {
      continue;  // falls on no day
    }
    // Stored even when an earlier record holds the day, so that index stays this name's position
    // in m_names.
    std::string name;
    obj.GetMemo(name);
    m_names.push_back(std::move(name));
  }
  return true;
}

const std::string* CAnniversaryNames::NameOf(const CPIMTime& day) const {
  // One past the last index stands for nothing found.
  size_t first = m_names.size();
  auto take = [&first](const auto& firsts, const auto& key) {
    const auto it = firsts.find(key);
    if (it != firsts.end()) first = std::min(first, it->second);
  };
  take(m_yearly, DayKey(day.GetMonth(), day.GetDay()));
  take(m_dated, DateKey(day.GetYear(), day.GetMonth(), day.GetDay()));
  take(m_rules, WeekdayRuleOf(day));
  return first < m_names.size() ? &m_names[first] : nullptr;
}
