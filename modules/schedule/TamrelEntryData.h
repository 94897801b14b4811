#pragma once
// One schedule entry as the entry window edits it, and its reading and
// writing through the kit.
//
// The write goes from the record as it was loaded: the last-modified stamp
// read at load is compared with the stored one right before the write, so
// an entry another window changed in the meantime answers 407 and the
// caller asks the user; Overwrite() then writes over it. A write that fails
// changes nothing here, so the window keeps the user's edits.
#include "PIMTime.h"
#include "PIMTimeSpan.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;

struct CTamrelEntry {
  int32_t id = 0;
  int32_t folder = 0x3005;  // 0x3005 one-day, 0x3004 period (also the mode)
  int check = 0;
  CPIMTime checkDate;
  bool hasEntryDate = false;
  CPIMTime entryDate;
  std::string memo;  // CP932
  CPIMTime start, end;
  int startKind = 1, endKind = 1;
  bool hasStart = false, hasEnd = false;
  int pending = 0;
  int secret = 0;
  int alarm = 0;
  CPIMTimeSpan alarmOffset{0, 0, 5, 0};
  uint32_t colour = 0xFF0000;
  CSelectTips links;
  std::string stamp;  // the last-modified time when loaded ("%Y%m%d%H%M%S")

  bool IsPeriod() const { return folder == 0x3004; }
};

class CTamrelEntryData {
 public:
  using ErrorSink = std::function<void(int message, int location, int32_t status)>;

  CTamrelEntryData(CULDAObj& obj, int32_t db);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int32_t Database() const { return m_db; }

  // Reads the entry; false when it cannot be read (785, step 2, reported)
  // or is not a schedule entry (silently).
  bool Load(int32_t id, CTamrelEntry& entry);

  // Writes the entry (a new one gets its id). KIT_OK, KITERR_CHANGED when
  // the stored record changed since it was loaded (nothing written, nothing
  // reported), or another failure (reported).
  int32_t Store(CTamrelEntry& entry, bool overwrite = false);

  // Removes the entry with its alarm reference, in one write. False on
  // failure (reported): then both stay.
  bool Delete(const CTamrelEntry& entry);

  // A copy entered now and unchecked; its id, or 0 (reported).
  int32_t Duplicate(const CTamrelEntry& entry);

  // Copies of entry at each of the given starts, keeping its times, lead
  // time and everything else; the ids made. The first failure is reported
  // and ends the series (*failed); the copies made before it stay.
  CSelectTips StoreCopies(const CTamrelEntry& entry, const std::vector<CPIMTime>& starts, bool* failed);

 private:
  void Report(int message, int step, int32_t status);
  bool WriteFields(const CTamrelEntry& entry);

  CULDAObj& m_obj;
  int32_t m_db;
  int m_base = 1010;
  ErrorSink m_sink;
};
