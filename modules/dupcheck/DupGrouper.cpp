/*
 * Sorts records into groups by hashing one key per record, in a single pass. DupGroupKey builds
 * the key from the unit and the listed values, groupOf maps it to an index in groups, and groups
 * of two or more are then flattened into starts and members. The output is filled only after the
 * loop, so a failed load leaves it empty.
 */
#include "DupGrouper.h"

#include "SelectTips.h"

#include <algorithm>
#include <unordered_map>

bool DupGroupKey(DupKind kind, const std::vector<std::string>& codes, const DupPeriod& period,
                 const DupFields& fields, std::string& key) {
  key.clear();
  if (kind == DupKind::Schedule) {
    const DupField* time = FindDupField(fields, "TIME");
    if (!time || !IsInPeriod(*time, period)) return false;
    key = std::to_string(StartMinuteOf(*time));
  } else if (kind == DupKind::Address && std::find(codes.begin(), codes.end(), "NAME") != codes.end()) {
    const DupField* reading = FindDupField(fields, "NAPR");
    // The length marks where the reading ends, so its bytes cannot be confused with what follows:
    // "abc" with its zero byte gives "R4:abc" and that zero.
    if (reading && !reading->value.empty() && reading->value[0] != '\0')
      key = "R" + std::to_string(reading->value.size()) + ":" + reading->value;
    else
      key = "N";
  }
  key += '|';
  key += CanonicalKey(fields, codes);
  return true;
}

int GroupDuplicates(DupKind kind, const CSelectTips& ids, const std::vector<std::string>& codes,
                    const DupPeriod& period, const DupLoader& load, CSelectTips& starts, CSelectTips& members,
                    const DupKeepGoing& keepGoing) {
  starts.RemoveAll();
  members.RemoveAll();
  std::unordered_map<std::string, size_t> groupOf;
  std::vector<std::vector<uint32_t>> groups;
  groupOf.reserve(static_cast<size_t>(ids.GetSize()));
  DupFields fields;
  std::string key;
  int count = 0;
  bool stopped = false;
  for (uint32_t id : ids) {
    if (keepGoing && ++count % kDupTurnEvery == 0 && !keepGoing()) {
      stopped = true;
      break;
    }
    fields.clear();
    if (!load(id, fields)) return 1;
    if (!DupGroupKey(kind, codes, period, fields, key)) continue;
    // The size before the append is the index the new group gets on the next line.
    auto [it, isNew] = groupOf.try_emplace(key, groups.size());
    if (isNew) groups.emplace_back();
    groups[it->second].push_back(id);
  }
  for (const auto& group : groups) {
    if (group.size() < 2) continue;
    // Groups of 3, 1 and 2 records give starts 0 and 3 and five members.
    starts.Add(static_cast<uint32_t>(members.GetSize()));
    for (uint32_t id : group) members.Add(id);
  }
  return stopped ? 2 : 0;
}
