#pragma once
// The memos (folder 0x300B) of a fifteen-month window, one entry per day
// they were entered on (WindowedData.h). The folder keeps its memos newest
// first; the cache sets no order of its own and reads backwards from the
// first memo older than the range, so the memos arrive oldest first.
#include "WindowedData.h"

struct CPIMMemoDataEntry : CDayDigest {};

class CPIMMemoData : public CPIMWindowedData<CPIMMemoDataEntry> {
 public:
  using MemoData = CPIMMemoDataEntry;

  CPIMMemoData() = default;
  ~CPIMMemoData() override;

  int GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
              std::vector<uint32_t>& secrets);
  int Read1DayData(CPIMTime day, EntryPtr* out) override;
  // The position (newest first, from 0) of the first memo entered before
  // day's start: a backward read from it starts with the oldest memo of day
  // or later.
  // *status (when given) gets the status of a read of the search that failed: the position is then too near
  // the newest, and a read from it misses memos.
  int32_t SearchFirstPos(CPIMTime day, int32_t* status = nullptr);

  using CPIMWindowedData::SearchOnMemoryData;

 protected:
  int32_t Folder() const override;
  int ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) override;
  int StoredPlacement(int32_t id, CPIMTime* day) override;

 private:
  void AppendBuffer(MemoData& e);
};
