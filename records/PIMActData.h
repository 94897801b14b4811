#pragma once
// The action items (folder 0x300C) of a fifteen-month window, one entry per
// day (WindowedData.h). An item lies on its limit day, or on its display
// start day when it has none. The folder is read sorted by limit day, then
// display start day, both ascending, which puts every item without a limit
// day ahead of those with one; within a day the dated items come first,
// then the undated ones.
#include "SortCnd.h"
#include "WindowedData.h"

struct CPIMActDataEntry : CDayDigest {};

class CPIMActData : public CPIMWindowedData<CPIMActDataEntry> {
 public:
  using ActData = CPIMActDataEntry;

  CPIMActData() = default;
  ~CPIMActData() override;

  // Copies one day's entry out; 0 (outputs untouched) when the day is not
  // cached from the read position on.
  int GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
              std::vector<uint32_t>& secrets);

  int Read1DayData(CPIMTime day, EntryPtr* out) override;
  // The first position of the sorted folder that can hold day.
  int32_t SearchFirstPos(CPIMTime day);
  // Merges the items without a limit day whose display start day lies from
  // from to to into list.
  int ReadNoLimitData(CPIMTime from, CPIMTime to, DayList& list);
  // Fills the own sort condition: LTDY then ETDY, dates, ascending.
  void SetActSortCnd();

  using CPIMWindowedData::SearchOnMemoryData;

 protected:
  int32_t Folder() const override;
  int ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) override;
  int StoredPlacement(int32_t id, CPIMTime* day) override;

 private:
  void AppendBuffer(ActData& e);

  SortCnd m_savedSortCnd;
  SortCnd m_ownSortCnd;
};
