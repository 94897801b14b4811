#pragma once
// What the list operations do to a list's order table (entry p: the index
// into the id table of the item shown at position p; -1 past the count).
// Plain functions on the tables, so the cabinet list and the file-box lists
// share them and a test can drive them without a database.
#include <cstdint>
#include <vector>

namespace CabinetTables {

inline constexpr int32_t kNoEntry = -1;

// The index into the id table shown at pos, or -1 when pos is outside the
// table or names no valid id entry.
int IndexAt(const std::vector<int32_t>& ids, const std::vector<int32_t>& order, int pos);
// The first free (0) entry of the id table, -1 when there is none.
int FirstFree(const std::vector<int32_t>& ids);

// Moves of the item at from (count items in use): to the last position,
// before the item at to when it comes from behind (from > to), or to to-1
// when it comes from before (from < to). Positions are checked by the caller.
void MoveLast(std::vector<int32_t>& order, int count, int from);
void MoveFront(std::vector<int32_t>& order, int from, int to);
void MoveBack(std::vector<int32_t>& order, int from, int to);

// Appends id at position count in the first free id entry; false when the
// tables are full (count at the table size or no free id entry).
bool Append(std::vector<int32_t>& ids, std::vector<int32_t>& order, int32_t* count, int32_t id);
// Removes the item at pos (inside the count): its id entry becomes free, the
// entries after it move up, the last becomes -1, the count drops by one.
// Answers the removed folder id.
int32_t Remove(std::vector<int32_t>& ids, std::vector<int32_t>& order, int32_t* count, int pos);

}  // namespace CabinetTables
