#include "AppListMerge.h"

#include "AppNames.h"

#include <string>
#include <tuple>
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

// The parts a window changes; the key is the same by matching.
bool SameParts(const CAppEntry& a, const CAppEntry& b) {
  return a.state == b.state && a.name == b.name && a.iconFile == b.iconFile && a.iconIndex == b.iconIndex;
}

// One part of an entry that a window changes as a whole.
template <class Part>
bool TakePart(const CAppEntry& base, const CAppEntry& mine, CAppEntry& stored, Part part) {
  if (part(mine) == part(base) || part(stored) == part(mine)) return true;
  if (part(stored) != part(base)) return false;  // the other changed it its own way: its change stands
  part(stored) = part(mine);
  return true;
}

// Writes onto stored the parts mine changed from base; false when the
// other window changed one of them its own way (that part stays stored's).
bool TakeChangedParts(const CAppEntry& base, const CAppEntry& mine, CAppEntry& stored) {
  bool taken = TakePart(base, mine, stored, [](auto& e) -> auto& { return e.state; });
  taken = TakePart(base, mine, stored, [](auto& e) -> auto& { return e.name; }) && taken;
  taken = TakePart(base, mine, stored, [](auto& e) { return std::tie(e.iconFile, e.iconIndex); }) && taken;
  return taken;
}

}  // namespace

CAppList MergeAppListChanges(const CAppList& base, const CAppList& mine, const CAppList& stored,
                             CAppList* refused) {
  CAppList out = stored;
  std::vector<bool> dropped(out.size(), false);
  CEntryIndex inBase(base), inStored(stored);
  std::vector<bool> baseKept(base.size(), false);
  CAppList added, notTaken;
  for (const CAppEntry& m : mine) {
    const std::string key = KeyOf(m);
    const long b = inBase.Take(key);
    const long s = inStored.Take(key);
    if (b >= 0) baseKept[static_cast<size_t>(b)] = true;
    if (b >= 0 && SameParts(base[static_cast<size_t>(b)], m)) continue;  // left as it was: stored's stands
    if (b < 0 && s < 0) {
      added.push_back(m);
    } else if (b < 0) {
      if (!SameParts(stored[static_cast<size_t>(s)], m)) notTaken.push_back(m);  // both added it: theirs stands
    } else if (s < 0) {
      notTaken.push_back(m);  // changed here, dropped there first
    } else if (!TakeChangedParts(base[static_cast<size_t>(b)], m, out[static_cast<size_t>(s)])) {
      notTaken.push_back(m);
    }
  }
  // What this window dropped leaves stored, the first unclaimed entry of
  // its key, unless the other window changed it.
  CEntryIndex claimed(stored);
  for (const CAppEntry& m : mine) claimed.Take(KeyOf(m));
  for (size_t i = 0; i < base.size(); ++i) {
    if (baseKept[i]) continue;
    const long s = claimed.Take(KeyOf(base[i]));
    if (s < 0) continue;
    if (SameParts(stored[static_cast<size_t>(s)], base[i])) dropped[static_cast<size_t>(s)] = true;
    else notTaken.push_back(base[i]);
  }
  CAppList merged;
  merged.reserve(out.size() + added.size());
  for (size_t i = 0; i < out.size(); ++i)
    if (!dropped[i]) merged.push_back(std::move(out[i]));
  for (CAppEntry& e : added) merged.push_back(std::move(e));
  if (refused) *refused = std::move(notTaken);
  return merged;
}
