#pragma once
// CPIMFolderRowSource: a row source that walks one folder from its first
// record with a database object of its own, whose read position in the
// folder is the walk's alone. A list's source gives only how the walk
// begins (its folder, its errors) and how a run of records becomes rows.
//
// The tail: asked for the folder's last records (End while rows arrive),
// the source places a second walker by position, through the folder's kept
// order, a run of records before the end (then before the last run it
// read), never before where the walk from the front has come to. From then
// on the front walk ends where the tail begins. Positions are counted in
// records read: a record that another writer removes meanwhile shifts them
// by one, which the list's own check of the ids it holds catches.
//
// States: not begun -> walking (the folder open in the walker) -> ended
// (the folder's last record, or the tail's first, was reached) or failed
// (the walk could not begin, or a read failed). The folder is closed as soon
// as the walk ends or fails, and nothing is read after that: an ended walk
// answers true with *end set, a failed one false. The tail's walker closes
// once the tail meets the front walk or its read fails.
#include "PIMListRowSource.h"
#include "ULDAObj.h"

#include <cstdint>
#include <memory>

class CFukuroScope;

class CPIMFolderRowSource : public CPIMListRowSource {
 public:
  ~CPIMFolderRowSource() override;

  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) final;
  bool CanReadTail() const final { return true; }
  bool ReadTail(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* joined) final;
  bool Progress(int64_t* read, int64_t* total) final;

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
  // True while ReadRun reads for the tail (the records after those of the
  // front walk still to come).
  bool ReadingTail() const { return m_inTail; }

 private:
  void EndTail();

  bool m_started = false;
  bool m_ended = false;
  bool m_failed = false;
  int64_t m_headRead = 0;   // records the front walk read
  int64_t m_tailFrom = -1;  // where the tail begins; -1: no tail
  int64_t m_count = -1;     // the folder's records, once asked
  bool m_tailDone = false;  // the tail's walker is closed for good
  bool m_inTail = false;
  CULDAObj m_walker;
  std::unique_ptr<CFukuroScope> m_open;  // after the walker: closed before its engine ends
  CULDAObj m_tailWalker;
  std::unique_ptr<CFukuroScope> m_tailOpen;
};
