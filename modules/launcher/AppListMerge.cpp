#include "AppListMerge.h"

#include "AppNames.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::string KeyOf(const CAppEntry& e) { return FoldCase(e.programPath) + '\0' + FoldCase(e.arguments); }

// The entries of a list by key, each key's in list order, handed out once each.
class CEntryIndex {
 public:
  explicit CEntryIndex(const CAppList& list) {
    for (size_t i = 0; i < list.size(); ++i) m_rows[KeyOf(list[i])].push_back(i);
  }
  // The next row of the key not handed out yet, or -1.
  long Take(const std::string& key) {
    const auto it = m_rows.find(key);
    if (it == m_rows.end()) return -1;
    size_t& next = m_next[key];
    return next < it->second.size() ? static_cast<long>(it->second[next++]) : -1;
  }

 private:
  std::unordered_map<std::string, std::vector<size_t>> m_rows;
  std::unordered_map<std::string, size_t> m_next;
};

void TakeChangedFields(const CAppEntry& base, const CAppEntry& mine, CAppEntry& stored) {
  if (mine.state != base.state) stored.state = mine.state;
  if (mine.iconIndex != base.iconIndex) stored.iconIndex = mine.iconIndex;
  if (mine.name != base.name) stored.name = mine.name;
  if (mine.iconFile != base.iconFile) stored.iconFile = mine.iconFile;
}

}  // namespace

CAppList MergeAppListChanges(const CAppList& base, const CAppList& mine, const CAppList& stored) {
  CAppList out = stored;
  std::vector<bool> dropped(out.size(), false);
  CEntryIndex inBase(base), inStored(stored);
  std::vector<bool> baseKept(base.size(), false);
  CAppList added;
  for (const CAppEntry& m : mine) {
    const std::string key = KeyOf(m);
    const long b = inBase.Take(key);
    const long s = inStored.Take(key);
    if (b >= 0) baseKept[static_cast<size_t>(b)] = true;
    if (b >= 0 && base[static_cast<size_t>(b)] == m) continue;  // left as it was: stored's stands
    if (s < 0) {
      added.push_back(m);  // added here, or changed here and gone from stored
      continue;
    }
    if (b >= 0) TakeChangedFields(base[static_cast<size_t>(b)], m, out[static_cast<size_t>(s)]);
  }
  // What this window dropped leaves stored, the first unclaimed entry of its key.
  CEntryIndex claimed(stored);
  for (const CAppEntry& m : mine) claimed.Take(KeyOf(m));
  for (size_t i = 0; i < base.size(); ++i) {
    if (baseKept[i]) continue;
    const long s = claimed.Take(KeyOf(base[i]));
    if (s >= 0) dropped[static_cast<size_t>(s)] = true;
  }
  CAppList merged;
  merged.reserve(out.size() + added.size());
  for (size_t i = 0; i < out.size(); ++i)
    if (!dropped[i]) merged.push_back(std::move(out[i]));
  for (CAppEntry& e : added) merged.push_back(std::move(e));
  return merged;
}
