#pragma once
// The schedule list's rows for the record list, read on a run at a time:
// the entries of the schedule folder in its data order as the list shows
// them (the filter, the secret mode and the time mode of the moment the
// reading began), walked as every list's folder is (CPIMFolderRowSource).
#include "PIMFolderRowSource.h"

#include <cstdint>

class CTamrelListData;

class CTamrelRowSource : public CPIMFolderRowSource {
 public:
  CTamrelRowSource(CTamrelListData& data, int filter, int secretMode, int timeMode);

  // The first entry read so far that starts today (0: none yet); one the
  // walk from the start met comes before any of the tail's.
  int32_t TodayId() const { return m_todayId != 0 ? m_todayId : m_tailTodayId; }

 protected:
  bool BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) override;
  bool ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

 private:
  CTamrelListData& m_data;
  int m_filter;
  int m_secretMode;
  int m_timeMode;
  int32_t m_todayId = 0;
  int32_t m_tailTodayId = 0;
};
