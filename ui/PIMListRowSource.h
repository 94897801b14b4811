#pragma once
// CPIMListRowSource: where a record list reads its rows from when the
// folder may be too big to read at once. The list reads on a run of
// records at a time, between events, so that the first screen shows at
// once and the window answers input while the rest arrives
// (CPIMListCtrl::SetRowSource). The source keeps its own read position from
// run to run; reading on from the folder's first record needs no work over
// the whole folder, however big.
//
// A source reports its own failures to the user (its error sink) and then
// answers false, which ends the reading with the rows read so far kept.
#include "PIMListCtrl.h"

#include <cstddef>
#include <memory>
#include <vector>

class CPIMListRowSource {
 public:
  using Row = CPIMListCtrl::CPIMListCtrlDataType;

  virtual ~CPIMListRowSource() = default;

  // Reads on in the folder's data order from where the last call stopped
  // (the first call starts at the first record): up to `records` records,
  // appending in order a row for each one the list shows (a record the
  // list's filter leaves out gives none). *end is set once the folder's
  // last record was read.
  virtual bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) = 0;
};
