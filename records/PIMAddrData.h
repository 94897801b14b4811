#pragma once
// The address records of the address book (box 0x3009) of a fifteen-month
// window, one entry per day they were entered on (WindowedData.h), with the
// name reading of each record beside its digest text.
//
// The box is read sorted by entry day, then name, both ascending: every
// search and stop condition compares the entry day, so the first key must
// be the entry day itself.
#include "SortCnd.h"
#include "WindowedData.h"

struct CPIMAddrDataEntry : CDayDigest {
  std::vector<std::string> readings;  // the reading part of NAME, unchanged
};

class CPIMAddrData : public CPIMWindowedData<CPIMAddrDataEntry> {
 public:
  using AddrData = CPIMAddrDataEntry;

  CPIMAddrData() = default;
  ~CPIMAddrData() override;

  // One day's count, texts, ids and secret marks (not the readings).
  int GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
              std::vector<uint32_t>& secrets);
  int Read1DayData(CPIMTime day, EntryPtr* out) override;
  int32_t SearchFirstPos(CPIMTime day);
  // Fills the own sort condition: TCDY (date) then NAME (text), ascending.
  void SetAddrSortCnd();

  using CPIMWindowedData::SearchOnMemoryData;

 protected:
  int32_t Folder() const override;
  int ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) override;
  int StoredPlacement(int32_t id, CPIMTime* day) override;

 private:
  void AppendBuffer(AddrData& e);

  SortCnd m_savedSortCnd;
  SortCnd m_ownSortCnd;
};
