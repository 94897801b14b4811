#pragma once
// The action list's rows for the record list, read on a run at a time: the
// items of the action folder in its stored order as the list shows them
// (the filter and the secret mode of the moment the reading began). The
// reading has a database object of its own, whose read position in the
// folder is the reading's alone; the folder stays open in it until the
// last record was read or a read failed.
#include "PIMListRowSource.h"
#include "ULDAObj.h"

#include <memory>

class CDovrelListData;
class CFukuroScope;

class CDovrelRowSource : public CPIMListRowSource {
 public:
  CDovrelRowSource(CDovrelListData& data, int filter, int secretMode);
  ~CDovrelRowSource() override;

  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

 private:
  CDovrelListData& m_data;
  int m_filter;
  int m_secretMode;
  bool m_started = false;
  bool m_ended = false;
  CULDAObj m_walker;
  std::unique_ptr<CFukuroScope> m_open;  // after the walker: closed before its engine ends
};
