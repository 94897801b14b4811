#pragma once
// The one-day schedules (kind 0x201, folder 0x3005) of a fifteen-month
// window, one entry per day (WindowedData.h): for each record its digest
// text, its sort key, its id and secret mark, and per day the weight of its
// morning and afternoon records (1 each, 65535 for a secret one). A record
// lies on the date of its start; the folder is read in its stored order
// (ascending start).
#include "WindowedData.h"

class CFolderRead;

struct CPIMDayScheduleMonthEntry : CDayDigest {
  long morning = 0;
  long afternoon = 0;
  std::vector<uint32_t> sortKeys;
};

class CPIMDayScheduleMonthData : public CPIMWindowedData<CPIMDayScheduleMonthEntry> {
 public:
  using T_dayScheduleData = CPIMDayScheduleMonthEntry;

  CPIMDayScheduleMonthData() = default;
  ~CPIMDayScheduleMonthData() override;

  // One day's entry; 0 (outputs untouched) when it is not cached from the
  // read position on.
  int GetData(CPIMTime day, std::vector<std::string>& texts, std::vector<uint32_t>& sortKeys, long& morning,
              long& afternoon, CDWordArray& ids, std::vector<uint32_t>& secrets);

  int Read1DayData(CPIMTime day, EntryPtr* out) override;
  // The folder position of the first record of day's date.
  int32_t SearchFirstPos(CPIMTime day);
  // Leaves the open folder's cursor before the first record of day, reading
  // backwards from the end (a synchronised folder).
  void SearchFirstPos(CPIMTime day, CULDAObj* obj);

  // pending x 100000000 + S x 10000 + E: S and E are hour x 100 + minute of
  // a start or end with a time, 9999 otherwise. Timed records sort before
  // date-only ones, pending ones last.
  static unsigned int GetUintTime(CPIMTime start, int startMode, CPIMTime end, int endMode, int pending);
  // Keeps the planning view's mode; nothing here reads it.
  void SetPlanMode(int mode) { m_planMode = mode; }

  // Only the new day (Insert) or the old day (Delete) of each record is
  // read again; always 1.
  long Insert(const CTipIDList* list) override;
  long Delete(const CTipIDList* list) override;

  using CPIMWindowedData::SearchOnMemoryData;

 protected:
  int32_t Folder() const override;
  int ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) override;
  int StoredPlacement(int32_t id, CPIMTime* day) override;

 private:
  // Reads from the open folder, positioned, the records up to to into list.
  void ReadDays(CFolderRead& read, CPIMTime to, DayList& list, const CPIMTime* onlyDay);
  bool Position(CFolderRead& read, CPIMTime day);

  int m_planMode = 0;
};
