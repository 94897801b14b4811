#pragma once
// The schedule list's rows for the record list, read on a run at a time:
// the entries of the schedule folder in its data order as the list shows
// them (the filter, the secret mode and the time mode of the moment the
// reading began). The reading has a database object of its own, whose
// read position in the folder is the reading's alone; the folder stays
// open in it until the last record was read or a read failed.
#include "PIMListRowSource.h"
#include "ULDAObj.h"

#include <cstdint>
#include <memory>

class CFukuroScope;
class CTamrelListData;

class CTamrelRowSource : public CPIMListRowSource {
 public:
  CTamrelRowSource(CTamrelListData& data, int filter, int secretMode, int timeMode);
  ~CTamrelRowSource() override;

  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

  // The first entry read so far that starts today (0: none yet).
  int32_t TodayId() const { return m_todayId; }

 private:
  CTamrelListData& m_data;
  int m_filter;
  int m_secretMode;
  int m_timeMode;
  int32_t m_todayId = 0;
  bool m_started = false;
  bool m_ended = false;
  CULDAObj m_walker;
  std::unique_ptr<CFukuroScope> m_open;  // after the walker: closed before its engine ends
};
