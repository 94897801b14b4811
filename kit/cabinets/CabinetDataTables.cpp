/*
 * Keeps a list's display order apart from its ids: the moves shift only indexes in the order
 * table, while Append and Remove also claim and free id entries. The tables and the count belong
 * to the caller and are changed in place. The moves and Remove index the order table directly, so
 * positions must be checked before they are called.
 */
#include "CabinetDataTables.h"

#include <cstddef>

using std::size_t;

namespace CabinetTables {

int IndexAt(const std::vector<int32_t>& ids, const std::vector<int32_t>& order, int pos) {
  if (pos < 0 || static_cast<size_t>(pos) >= order.size()) return -1;
  const int32_t index = order[static_cast<size_t>(pos)];
  if (index < 0 || static_cast<size_t>(index) >= ids.size()) return -1;
  return index;
}

int FirstFree(const std::vector<int32_t>& ids) {
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == 0) return static_cast<int>(i);
  return -1;
}

void MoveLast(std::vector<int32_t>& order, int count, int from) {
  const int32_t moving = order[static_cast<size_t>(from)];
  for (int p = from; p < count - 1; ++p) order[static_cast<size_t>(p)] = order[static_cast<size_t>(p) + 1];
  order[static_cast<size_t>(count) - 1] = moving;
}

void MoveFront(std::vector<int32_t>& order, int from, int to) {
  const int32_t moving = order[static_cast<size_t>(from)];
  for (int p = from; p > to; --p) order[static_cast<size_t>(p)] = order[static_cast<size_t>(p) - 1];
  order[static_cast<size_t>(to)] = moving;
}

void MoveBack(std::vector<int32_t>& order, int from, int to) {
  const int32_t moving = order[static_cast<size_t>(from)];
  for (int p = from; p < to - 1; ++p) order[static_cast<size_t>(p)] = order[static_cast<size_t>(p) + 1];
  // The items between have moved up by one, so the free place is to-1: {5,6,7,8} from 0 to 3 gives
  // {6,7,5,8}.
  order[static_cast<size_t>(to) - 1] = moving;
}

bool Append(std::vector<int32_t>& ids, std::vector<int32_t>& order, int32_t* count, int32_t id) {
  const int free = FirstFree(ids);
  // All checks come before the first write, so a refused append leaves the tables and the count
  // unchanged.
  if (free < 0 || *count < 0 || static_cast<size_t>(*count) >= order.size()) return false;
  ids[static_cast<size_t>(free)] = id;
  order[static_cast<size_t>(*count)] = free;
  ++*count;
  return true;
}

int32_t Remove(std::vector<int32_t>& ids, std::vector<int32_t>& order, int32_t* count, int pos) {
  const int index = IndexAt(ids, order, pos);
  const int32_t id = index >= 0 ? ids[static_cast<size_t>(index)] : 0;
  if (index >= 0) ids[static_cast<size_t>(index)] = 0;
  const int last = static_cast<int>(order.size()) - 1;
  // Shifts the whole table, not just the part in use, so the -1 entries move along and stay behind
  // the items.
  for (int p = pos; p < last; ++p) order[static_cast<size_t>(p)] = order[static_cast<size_t>(p) + 1];
  order[static_cast<size_t>(last)] = kNoEntry;
  --*count;
  return id;
}

}  // namespace CabinetTables
