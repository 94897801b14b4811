#pragma once
// Schedule records as the database kit lays them out (13 slots: the common
// part and the schedule part), for feeding the engine and its baseline with
// the same bytes. Record n of a run starts on day n / kPerDay after
// 2000-01-01, so every month holds the same number of records however many
// there are; a record of another density (SetDays) starts on day n / perDay
// after its first day, every twelve minutes from 08:00.
#include "TipField.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kPerDay = 10;

// Days since 1970-01-01 of a civil date, and back ("YYYYMMDD").
int64_t DaysFromCivil(int year, int month, int day);
std::string CivilText(int64_t days);

class CScheduleRecord {
 public:
  CScheduleRecord();
  // perDay records a day from firstDay (days since 1970-01-01) on, in place
  // of kPerDay from 2000-01-01.
  void SetDays(int perDay, int64_t firstDay);
  // Fills the slots for record n: kind 0x201 (one-day, hh:00 to hh:30) or
  // 0x202 (a three-day period, dates only).
  void Fill(int64_t n, uint16_t kind);
  TIPFIELD* const* Slots() const { return m_pointers.data(); }
  // The slot values as one blob (code, length, bytes per slot), the form the
  // baseline stores.
  std::string Encode() const;
  const std::string& Begin14() const { return m_begin14; }
  const std::string& End14() const { return m_end14; }

 private:
  void Set(size_t slot, const std::string& value);

  std::vector<std::string> m_codes, m_labels, m_values;
  std::vector<TIPFIELD> m_slots;
  std::vector<TIPFIELD*> m_pointers;
  std::string m_begin14, m_end14;
  int m_perDay;
  int64_t m_firstDay;
};

// Decodes a blob of Encode() into slot views; the count of slots, 0 on a bad blob.
size_t DecodeSlots(const void* blob, size_t size, std::vector<TIPFIELD>* slots);
