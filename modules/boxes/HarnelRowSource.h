#pragma once
// The file-box list's rows for the record list, read on a run at a time:
// the records the box references, in its stored order, as the list shows
// them (the kind filter and secret mode of the moment the reading began).
// The reading has a database object of its own, whose place in the box is
// the reading's alone; the box stays open in it until the last reference
// was read or a read failed. The plan secret flags it needed are read once
// per plan folder for the whole reading.
#include "HarnelListData.h"
#include "PIMListRowSource.h"
#include "ULDAObj.h"

#include <memory>

class CFukuroScope;

class CHarnelRowSource : public CPIMListRowSource {
 public:
  CHarnelRowSource(CHarnelListData& data, int filterValue, int secretMode);
  ~CHarnelRowSource() override;

  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;
  // True when the box could not be opened or read (the window then closes).
  bool Failed() const { return m_failed; }
  const CHarnelSecretCache& Secrets() const { return m_secrets; }

  // The list's row for a record row.
  static std::unique_ptr<Row> MakeRow(CHarnelRow&& row);

 private:
  CHarnelListData& m_data;
  int m_filterValue;
  int m_secretMode;
  bool m_started = false;
  bool m_ended = false;
  bool m_failed = false;
  CHarnelSecretCache m_secrets;
  CULDAObj m_walker;
  std::unique_ptr<CFukuroScope> m_open;  // after the walker: closed before its engine ends
};
