// The first records of a new database, written by Create right after the
// engine made it: the national holidays (NationalHolidays.h) as yearly
// anniversaries and, for the equinox days, dated holidays; the cabinet
// list with its default cabinet of six boxes, the "Category" and "Free"
// preference tables and the board record. Each step lock-opens its folder,
// writes and closes; seeding stops at the first failing step, and Create
// then deletes the unlisted database: a database is seeded whole or not at all.
#include "ULDAObj.h"

#include "CabinetData.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "NationalHolidays.h"
#include "PIMTime.h"
#include "TipFlag.h"

#include "CodePage.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Preference tables: entries of 32 bytes, a 32-bit index and a name of 28.
constexpr size_t kPrefEntrySize = 32;
constexpr size_t kPrefNameSize = 28;
constexpr int kCategoryEntries = 100;
constexpr int kFreeEntries = 6;

// The default cabinet: plans, schedules, memos, actions, addresses, documents.
constexpr int32_t kDefaultBoxes[] = {FUKURO_PLAN,   FUKURO_SCHEDULE,   FUKURO_MEMO,
                                     FUKURO_ACTION, FUKURO_ADDRESSBOOK, FUKURO_DOCUMENT};


std::string PreferenceTable(int entries, const std::vector<std::pair<int, std::string>>& names) {
  std::string table(kPrefEntrySize * static_cast<size_t>(entries), '\0');
  for (int i = 0; i < entries; ++i) {
    const auto index = static_cast<uint32_t>(i);
    for (int b = 0; b < 4; ++b) table[kPrefEntrySize * static_cast<size_t>(i) + static_cast<size_t>(b)] =
        static_cast<char>(index >> (8 * b));
  }
  for (const auto& [i, name] : names) {
    const std::string cut = Cp932Cut(name, kPrefNameSize - 1);  // a name keeps its NUL
    std::memcpy(table.data() + kPrefEntrySize * static_cast<size_t>(i) + 4, cut.data(), cut.size());
  }
  return table;
}

}  // namespace

int32_t CULDAObj::SeedNewDatabase(int32_t db) {
  // Held around the steps, this open makes their writes one transaction:
  // one commit for the new database instead of one per step. A failed step
  // ends the seeding; Create deletes the database, still unlisted.
  // A refused hold is let go at once; the steps then commit one by one.
  CFukuroScope held(*this, db, FUKURO_ANNIVERSARY, CFukuroScope::kLock);
  if (!held.IsOpen()) held.Close();
  int32_t status = RegistNationalHoliday(db);
  if (status == KIT_OK) status = FBCTipSet(db);
  if (status == KIT_OK) status = ProfTipSet(db);
  if (status == KIT_OK) status = PBoardTipSet(db);
  const int32_t closed = held.Close();
  if (status == KIT_OK) status = closed;
  // The seeding is a batch like any other: its notices (the category and
  // free-label tables among them) go out now, not with some later batch
  // of whoever writes next through this object.
  BeginAdviseData();
  return status;
}

int32_t CULDAObj::RegistNationalHoliday(int32_t db) {
  CFukuroScope batch(*this, db, FUKURO_ANNIVERSARY, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  for (const CNationalHoliday& h : YearlyNationalHolidays()) {
    SetTipID(0);
    SetTipFlag(TIPFLAG_ANNIVERSARY);
    // A yearly date: the year carried is a leap year's, so that the date
    // reads back the same whatever year it is shown in. A weekday rule
    // stands without a date.
    const bool when = h.day != 0 ? SetDate(CPIMTime(1996, h.month, h.day, 0, 0, 0)) : SetDate() && SetDayofWeek(h.rule);
    const bool set = SetEntryDay(CPIMTime::GetTickCount()) && when && SetHoliday(1) && SetMemo(Sj(h.name));
    const int32_t status = set ? PutTip(db, FUKURO_ANNIVERSARY, nullptr) : KITERR_MEMORY;
    if (status != KIT_OK) return status;
  }
  for (const CDatedHoliday& h : EquinoxHolidays()) {
    SetTipID(0);
    SetTipFlag(TIPFLAG_HOLIDAY);
    const bool set = SetEntryDay(CPIMTime::GetTickCount()) && SetDate(CPIMTime(h.year, h.month, h.day, 0, 0, 0)) &&
                     SetMemo(Sj(h.name));
    const int32_t status = set ? PutTip(db, FUKURO_ANNIVERSARY, nullptr) : KITERR_MEMORY;
    if (status != KIT_OK) return status;
  }
  return batch.Close();
}

int32_t CULDAObj::FBCTipSet(int32_t db) {
  CCabinetData& cab = CCabinetData::Current();
  m_cabIds.assign(CCabinetData::kCabinetEntries, 0);
  m_cabOrder.assign(CCabinetData::kCabinetEntries, -1);
  m_cabIds[0] = FUKURO_DEFAULTCABINET;
  m_cabOrder[0] = 0;
  cab.Init(1);
  cab.SetFukuroID(FUKURO_CABINETLIST);
  cab.SetCount(1);
  cab.SetIDTable(m_cabIds);
  cab.SetOrderTable(m_cabOrder);
  int32_t status = WriteNewListRecord(db, FUKURO_CABINETLIST, 1);
  if (status != KIT_OK) return status;

  m_kflIds.assign(CCabinetData::kBoxEntries, 0);
  m_kflOrder.assign(CCabinetData::kBoxEntries, -1);
  for (size_t i = 0; i < std::size(kDefaultBoxes); ++i) {
    m_kflIds[i] = kDefaultBoxes[i];
    m_kflOrder[i] = static_cast<int32_t>(i);
  }
  cab.Init(2);
  cab.SetFukuroID(FUKURO_DEFAULTCABINET);
  cab.SetCount(static_cast<int32_t>(std::size(kDefaultBoxes)));
  cab.SetIDTable(m_kflIds);
  cab.SetOrderTable(m_kflOrder);
  return WriteNewListRecord(db, FUKURO_DEFAULTCABINET, 2);
}

int32_t CULDAObj::ProfTipSet(int32_t db) {
  const std::string category = PreferenceTable(
      kCategoryEntries, {{1, Sj(u8"仕事")}, {2, Sj(u8"友人")}, {3, Sj(u8"親類")}});
  const std::string free = PreferenceTable(kFreeEntries, {{0, Sj(u8"ﾌﾘｰ1")},
                                                          {1, Sj(u8"ﾌﾘｰ2")},
                                                          {2, Sj(u8"ﾌﾘｰ3")},
                                                          {3, Sj(u8"ﾌﾘｰ4")},
                                                          {4, Sj(u8"ﾌﾘｰ5")}});
  CFukuroScope batch(*this, db, FUKURO_PREFERENCE, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  for (const auto& [name, data] : {std::pair{"Category", &category}, std::pair{"Free", &free}}) {
    SetTipID(0);
    SetTipFlag(TIPFLAG_PREFERENCE);
    const bool set = SetName(name) && SetData(data->data(), data->size());
    const int32_t status = set ? PutTip(db, FUKURO_PREFERENCE, nullptr) : KITERR_MEMORY;
    if (status != KIT_OK) return status;
  }
  return batch.Close();
}

int32_t CULDAObj::PBoardTipSet(int32_t db) {
  CFukuroScope batch(*this, db, FUKURO_BOARD, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  SetTipID(0);
  SetTipFlag(TIPFLAG_BOARD);
  const int32_t status = PutTipNoEntryDay(db, FUKURO_BOARD, nullptr);
  const int32_t closed = batch.Close();
  return status != KIT_OK ? status : closed;
}
