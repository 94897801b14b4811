#include "DupGrouper.h"

#include "SelectTips.h"

#include <algorithm>
#include <unordered_map>

int GroupDuplicates(DupKind kind, const CSelectTips& ids, const std::vector<std::string>& codes,
                    const DupPeriod& period, const DupLoader& load, CSelectTips& starts, CSelectTips& members) {
  starts.RemoveAll();
  members.RemoveAll();
  const bool byReading =
      kind == DupKind::Address && std::find(codes.begin(), codes.end(), "NAME") != codes.end();

  std::unordered_map<std::string, size_t> groupOf;
  std::vector<std::vector<uint32_t>> groups;
  groupOf.reserve(static_cast<size_t>(ids.GetSize()));
  DupFields fields;
  for (uint32_t id : ids) {
    fields.clear();
    if (!load(id, fields)) return 1;
    std::string unit;
    if (kind == DupKind::Schedule) {
      const DupField* time = FindDupField(fields, "TIME");
      if (!time || !IsInPeriod(*time, period)) continue;
      unit = std::to_string(StartMinuteOf(*time));
    } else if (byReading) {
      const DupField* reading = FindDupField(fields, "NAPR");
      if (reading && !reading->value.empty() && reading->value[0] != '\0')
        unit = "R" + std::to_string(reading->value.size()) + ":" + reading->value;
      else
        unit = "N";
    }
    std::string key = std::move(unit);
    key += '|';
    key += CanonicalKey(fields, codes);
    auto [it, isNew] = groupOf.try_emplace(std::move(key), groups.size());
    if (isNew) groups.emplace_back();
    groups[it->second].push_back(id);
  }
  for (const auto& group : groups) {
    if (group.size() < 2) continue;
    starts.Add(static_cast<uint32_t>(members.GetSize()));
    for (uint32_t id : group) members.Add(id);
  }
  return 0;
}
