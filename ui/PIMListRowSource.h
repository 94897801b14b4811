#pragma once
// CPIMListRowSource: where a record list reads its rows from when the
// folder may be too big to read at once. The list asks once for the record
// ids in the folder's data order, then for the rows of a run of those ids
// at a time, between events, so that the first screen shows at once and the
// window answers input while the rest arrives (CPIMListCtrl::SetRowSource).
//
// A source reports its own failures to the user (its error sink) and then
// answers false, which ends the reading with the rows read so far kept.
#include "PIMListCtrl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPIMListRowSource {
 public:
  using Row = CPIMListCtrl::CPIMListCtrlDataType;

  virtual ~CPIMListRowSource() = default;

  // Every record id the list may show, in the folder's data order.
  virtual bool ReadIds(std::vector<int32_t>& ids) = 0;

  // The rows of ids[first, first + count), appended in that order: one for
  // each record the list shows (a record left out by the list's filter, or
  // gone since the ids were read, gives none).
  virtual bool ReadRows(const std::vector<int32_t>& ids, size_t first, size_t count,
                        std::vector<std::unique_ptr<Row>>& rows) = 0;
};
