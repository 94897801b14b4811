/*
 * Looks a command up in the table's four groups in a fixed order; the first group naming it
 * decides, so an id listed twice follows the earlier one.
 */
#include "ListCommandTable.h"

#include <algorithm>

namespace {

bool Names(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

std::optional<bool> ListCommandEnabled(const CListCommandTable& table, UINT id, const CListCommandFacts& facts) {
  if (Names(table.always, id)) return true;
  if (Names(table.selection, id)) return facts.selected;
  if (Names(table.rows, id)) return facts.rows > 0;
  // A missing folder callback counts as no records.
  if (Names(table.folder, id)) return facts.folderHasRecords && facts.folderHasRecords();
  return std::nullopt;
}
