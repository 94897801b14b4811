#pragma once
// The schedule list's rows for the record list, read a slice at a time:
// the ids of the schedule folder in its data order, then each slice's
// entries as the list shows them (the filter, the secret mode and the time
// mode of the moment the reading began).
#include "PIMListRowSource.h"

#include <cstdint>

class CTamrelListData;

class CTamrelRowSource : public CPIMListRowSource {
 public:
  CTamrelRowSource(CTamrelListData& data, int filter, int secretMode, int timeMode)
      : m_data(data), m_filter(filter), m_secretMode(secretMode), m_timeMode(timeMode) {}

  bool ReadIds(std::vector<int32_t>& ids) override;
  bool ReadRows(const std::vector<int32_t>& ids, size_t first, size_t count,
                std::vector<std::unique_ptr<Row>>& rows) override;

  // The first entry read so far that starts today (0: none yet).
  int32_t TodayId() const { return m_todayId; }

 private:
  CTamrelListData& m_data;
  int m_filter;
  int m_secretMode;
  int m_timeMode;
  int32_t m_todayId = 0;
};
