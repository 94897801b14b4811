#pragma once
// CPIMFolderRowSource: a row source that walks one folder from its first
// record with a database object of its own, whose read position in the
// folder is the walk's alone. A list's source gives only how the walk
// begins (its folder, its errors) and how a run of records becomes rows.
//
// States: not begun -> walking (the folder open in the walker) -> ended
// (the folder's last record was read) or failed (the walk could not begin,
// or a read failed). The folder is closed as soon as the walk ends or
// fails, and nothing is read after that: an ended walk answers true with
// *end set, a failed one false.
#include "PIMListRowSource.h"
#include "ULDAObj.h"

#include <memory>

class CFukuroScope;

class CPIMFolderRowSource : public CPIMListRowSource {
 public:
  ~CPIMFolderRowSource() override;

  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) final;

  // True when the walk could not begin or a read failed.
  bool Failed() const { return m_failed; }

 protected:
  CPIMFolderRowSource();

  // Readies walker and opens the folder in it (open holds it open until the
  // walk ends); false when it cannot, the failure reported.
  virtual bool BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) = 0;
  // Reads on up to records records through walker, appending a row for
  // each one the list shows; *end once the folder's last record was read.
  // False when a read failed (reported).
  virtual bool ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) = 0;

 private:
  bool m_started = false;
  bool m_ended = false;
  bool m_failed = false;
  CULDAObj m_walker;
  std::unique_ptr<CFukuroScope> m_open;  // after the walker: closed before its engine ends
};
