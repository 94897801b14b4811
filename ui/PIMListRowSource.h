#pragma once
// CPIMListRowSource: where a record list reads its rows from when the
// folder may be too big to read at once. The list reads on a run of
// records at a time, between events, so that the first screen shows at
// once and the window answers input while the rest arrives
// (CPIMListCtrl::SetRowSource). The source keeps its own read position from
// run to run; reading on from the folder's first record needs no work over
// the whole folder, however big.
//
// A source that can place a read by position (a folder's kept order) also
// reads its last records ahead of the walk (ReadTail), so that End shows
// the list's real end at once; the walk from the front then stops where
// that tail begins, and the rows between arrive as before.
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

  // Reads on in the folder's data order from where the last call stopped
  // (the first call starts at the first record): up to `records` records,
  // appending in order a row for each one the list shows (a record the
  // list's filter leaves out gives none). *end is set once the folder's
  // last record was read.
  virtual bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) = 0;

  // Whether ReadTail can be called.
  virtual bool CanReadTail() const { return false; }
  // Reads up to `records` records just before those the earlier calls read
  // (the first call: the last records of the folder), never before where
  // ReadOn has come to, and appends their rows in the folder's order; ReadOn
  // then ends where these begin. *joined is set once nothing lies between
  // the two any more. False when a read failed (reported); the walk from
  // the front goes on as if no tail had been read.
  virtual bool ReadTail(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* joined) {
    (void)records;
    (void)rows;
    *joined = false;
    return false;
  }
  // How far the reading has come: records read so far and the records to
  // read in all; false when the source cannot tell.
  virtual bool Progress(int64_t* read, int64_t* total) {
    (void)read;
    (void)total;
    return false;
  }
};
