#pragma once
// CScheduleDayCells: the schedules of a run of days as the month, week and
// one-day pages print them, from one walk of each folder (ScheduleWalk.h)
// however many of the days a record covers. Each day keeps the first entries
// its cell shows, with what the page draws of them, and counts the others:
// only the entries shown are held whole.
//
// Periods: the first `keep` entries of each day in the folder's order,
// secret ones among them (a hidden one keeps its line empty), and how many
// there are. One-day schedules: the first entries of each day as far as the
// day's room goes, either with the secret ones taking their room (the month:
// a hidden one leaves no line but counts) or without them (the week, the day:
// hidden ones are passed over). Each day counts the entries past those kept
// that the print may show (secret ones left out when hidden).
#include "PIMTime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;
struct CScheduleEntry;

struct CDayCellEntry {
  std::string memo;  // a period's first line, a one-day schedule's whole text
  CPIMTime start{int64_t{0}};
  CPIMTime end{int64_t{0}};
  int startMode = 0;
  int endMode = 0;
  bool hidden = false;
};

struct CDayCell {
  std::vector<CDayCellEntry> periods;
  int periodCount = 0;  // every period on the day, hidden ones too
  std::vector<CDayCellEntry> days;
  int unseen = 0;  // entries past those kept that the print may show
};

class CScheduleDayCells {
 public:
  // The days from first's date on; hideSecret: the print leaves secret
  // records out; goOn is asked at each record read.
  CScheduleDayCells(CULDAObj& obj, int32_t db, const CPIMTime& first, int days, bool hideSecret,
                    std::function<bool()> goOn);

  // False when goOn stopped the walk.
  bool ReadPeriods(size_t keep);
  // room: how many one-day schedules a day keeps, asked once a day after
  // its periods are read; secretTakesRoom as above.
  bool ReadDays(const std::function<size_t(const CDayCell&)>& room, bool secretTakesRoom);

  const std::vector<CDayCell>& Cells() const { return m_cells; }

 private:
  CDayCellEntry Entry(const CScheduleEntry& e, std::string memo) const;
  bool Hidden(unsigned secret) const { return m_hideSecret && secret == 1; }

  CULDAObj& m_obj;
  int32_t m_db;
  CPIMTime m_first;
  bool m_hideSecret;
  std::function<bool()> m_goOn;
  std::vector<CDayCell> m_cells;
};
