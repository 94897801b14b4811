/*
 * Builds synthetic schedule records from a record number and packs their slots into a byte blob
 * and back. The constructor lays out the slots with fixed defaults; Fill then rewrites only the
 * kind, memo and time for each record, so one object serves a whole run. Encode copies the current
 * values out, and DecodeSlots gives views into such a blob.
 */
#include "ScheduleRecords.h"

#include "CodePage.h"

#include <cstdio>
#include <cstring>

// Years are counted from March, so the leap day falls at the year's end. 2000-01-01 becomes year
// 1999, era 4, day 306 of that year, and gives 10957.
int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string CivilText(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // The corrections take out the leap days, so that the last day of a leap year does not spill
  // into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

namespace {
struct SlotDef {
  const char* code;
  const char8_t* label;
  uint32_t attribute;
};
// A row's position is the slot number passed to Set, so reordering rows means changing those calls
// too.
const SlotDef kSchema[] = {
    {"TAFL", u8"tip種別フラッグ", 0x4000}, {"SCRT", u8"シークレット", 9}, {"TCDY", u8"記入日", 6},
    {"MARK", u8"チェック", 9},            {"FNDY", u8"チェック日", 6},   {"MEMO", u8"内容", 1},
    {"TIME", u8"開始日時終了日時", 7},    {"PEND", u8"保留", 9},         {"ALON", u8"アラーム設定", 9},
    {"ALRM", u8"アラーム時間", 6},        {"CLOR", u8"色", 0x4003},       {"LIDS", u8"リンクデータ", 0x4002},
    {"LMTM", u8"最終更新日時", 6},
};
constexpr size_t kSlotCount = sizeof kSchema / sizeof kSchema[0];
const int64_t kFirstDay = DaysFromCivil(2000, 1, 1);
}  // namespace

// The extra last entry of m_pointers stays null and ends the list.
CScheduleRecord::CScheduleRecord()
    : m_codes(kSlotCount), m_labels(kSlotCount), m_values(kSlotCount), m_slots(kSlotCount),
      m_pointers(kSlotCount + 1, nullptr), m_perDay(kPerDay), m_firstDay(kFirstDay) {
  for (size_t i = 0; i < kSlotCount; ++i) {
    m_codes[i] = kSchema[i].code;
    m_labels[i] = Utf8ToCp932(reinterpret_cast<const char*>(kSchema[i].label));
    // The slots point into this object's own strings, so the vectors must keep their size from
    // here on.
    m_slots[i].code = m_codes[i].data();
    m_slots[i].label = m_labels[i].data();
    m_slots[i].attribute = kSchema[i].attribute;
    m_pointers[i] = &m_slots[i];
  }
  // The explicit lengths keep the closing NUL inside the value.
  Set(1, std::string("0\0", 2));
  Set(2, std::string("20240101090000\0", 15));
  Set(3, std::string("0\0", 2));
  Set(4, std::string("20301231\0", 9));
  Set(7, std::string("0\0", 2));
  Set(8, std::string("0\0", 2));
  Set(9, std::string("\0", 1));
  Set(10, std::string(4, '\0'));
  Set(11, std::string(4, '\0'));
  Set(12, std::string("20240101090000\0", 15));
}

void CScheduleRecord::Set(size_t slot, const std::string& value) {
  m_values[slot] = value;
  // Assigning may move the string's buffer, so the pointer is taken again after it. The length has
  // 16 bits, so a value must stay under 65536 bytes.
  m_slots[slot].data = reinterpret_cast<uint8_t*>(m_values[slot].data());
  m_slots[slot].length = static_cast<uint16_t>(m_values[slot].size());
}

void CScheduleRecord::SetDays(int perDay, int64_t firstDay) {
  m_perDay = perDay;
  m_firstDay = firstDay;
}

void CScheduleRecord::Fill(int64_t n, uint16_t kind) {
  const std::string day = CivilText(m_firstDay + n / m_perDay);
  std::string time;
  if (kind == 0x201) {
    char from[16], to[16];
    if (m_perDay == kPerDay) {
      std::snprintf(from, sizeof from, "%02d0000", static_cast<int>(8 + n % kPerDay));
      std::snprintf(to, sizeof to, "%02d3000", static_cast<int>(8 + n % kPerDay));
    } else {
      // Record 13 at 40 a day starts at minute 636, 10:36, and ends at 10:46.
      const int minute = 8 * 60 + static_cast<int>(n % m_perDay) * 12;
      std::snprintf(from, sizeof from, "%02d%02d00", minute / 60 % 24, minute % 60);
      std::snprintf(to, sizeof to, "%02d%02d00", (minute + 10) / 60 % 24, (minute + 10) % 60);
    }
    m_begin14 = day + from;
    m_end14 = day + to;
    time = m_begin14 + '\0' + m_end14 + '\0';
  } else {
    // Both end days count: record 25 at the default density runs from 20000103 to 20000105.
    const std::string last = CivilText(m_firstDay + n / m_perDay + 2);
    m_begin14 = day + "000000";
    m_end14 = last + "235959";
    time = day + '\0' + last + '\0';
  }
  Set(0, std::string(reinterpret_cast<const char*>(&kind), 2));
  Set(5, Utf8ToCp932(reinterpret_cast<const char*>(u8"打ち合わせ ")) + std::to_string(n) + '\0');
  Set(6, time);
}

std::string CScheduleRecord::Encode() const {
  std::string blob;
  for (const TIPFIELD& slot : m_slots) {
    blob.append(slot.code, 4);
    const uint16_t length = slot.length;
    blob.append(reinterpret_cast<const char*>(&length), 2);
    blob.append(reinterpret_cast<const char*>(slot.data), length);
  }
  return blob;
}

// The views are valid only as long as the blob. An empty blob also gives 0, and slots read before
// a bad one stay in the vector.
size_t DecodeSlots(const void* blob, size_t size, std::vector<TIPFIELD>* slots) {
  slots->clear();
  auto* bytes = static_cast<const uint8_t*>(blob);
  size_t pos = 0;
  while (pos < size) {
    if (size - pos < 6) return 0;
    TIPFIELD slot{};
    slot.code = const_cast<char*>(reinterpret_cast<const char*>(bytes + pos));
    // Values of odd length leave later headers unaligned, hence the memcpy.
    std::memcpy(&slot.length, bytes + pos + 4, 2);
    pos += 6;
    if (size - pos < slot.length) return 0;
    slot.data = const_cast<uint8_t*>(bytes + pos);
    pos += slot.length;
    slots->push_back(slot);
  }
  return slots->size();
}
