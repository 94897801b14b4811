/*
 * Builds the day entries for address records in one pass over the sorted folder, since a record is
 * placed by its entry day alone. ReadRange and Read1DayData take a start from SearchFirstPos, seek
 * there and walk until the entry day passes the end. The search and the walk set the same
 * m_ownSortCnd, which keeps the position found valid in the later read. StoredPlacement finds a
 * record's day by id instead.
 */
#include "PIMAddrData.h"

#include "CodePage.h"
#include "DigestText.h"
#include "EngineStatus.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "TextBox.h"
#include "ULDAObj.h"
#include "WaitCursor.h"

#include <new>

namespace {

void ShowAddressInfoFailure() { ShowTextBox(nullptr, Utf8ToCp932("アドレス帳の情報作成ができません。")); }

}  // namespace

CPIMAddrData::~CPIMAddrData() { RemoveAllData(); }

int32_t CPIMAddrData::Folder() const { return FUKURO_ADDRESSBOOK; }

void CPIMAddrData::SetAddrSortCnd() {
  m_ownSortCnd = SortCnd{{"TCDY", SORTTYPE_DATE, SORTDIR_ASCENDING}, {"NAME", SORTTYPE_TEXT, SORTDIR_ASCENDING}};
}

// A reading is pushed for every record, whatever GetNameYomi answers, so that readings stays in
// step with the digest.
void CPIMAddrData::AppendBuffer(AddrData& e) {
  std::string reading;
  m_obj->GetNameYomi(reading);
  AppendDigest(e);
  e.readings.push_back(reading);
}

int CPIMAddrData::GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
                          std::vector<uint32_t>& secrets) {
  return CopyDigest(day, count, texts, ids, secrets) ? 1 : 0;
}

// Records without an entry day count as left of the key. With entry days 3, 3 and 7 May, a search
// for 3 May gives 0 and one for 5 May gives 2.
int32_t CPIMAddrData::SearchFirstPos(CPIMTime day) {
  if (!m_obj) return 0;
  const CPIMTime key = windowrange::DayStart(day);
  SetAddrSortCnd();
  return FindFirstPosition(*m_obj, m_db, FUKURO_ADDRESSBOOK, &m_ownSortCnd, [&] {
    CPIMTime entered;
    if (!m_obj->GetEntryDay(entered)) return true;
    return windowrange::DayStart(entered) < key;
  });
}

int CPIMAddrData::ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) {
  if (!m_obj) return 0;
  try {
    const int32_t pos = SearchFirstPos(from);
    SetAddrSortCnd();
    CFolderRead read(*m_obj, m_db, FUKURO_ADDRESSBOOK, &m_ownSortCnd);
    if (!read.IsOpen() || read.Seek(pos) != KIT_OK) return 0;
    CWaitCursorScope wait;
    while (read.Next(1) != 0) {
      CPIMTime entered;
      if (!m_obj->GetEntryDay(entered)) continue;
      if (entered < from) continue;
      if (entered > to) {
        // Reading on to the folder's end adds nothing to list, but a read that fails there makes
        // the whole call answer 0.
        if (toEndOfFolder) continue;
        break;
      }
      AppendToList(list, entered, [&](AddrData& e) { AppendBuffer(e); });
    }
    // On 0 list may already hold the records read before the failure.
    return read.ReadStatus() == KIT_OK ? 1 : 0;
  } catch (const std::bad_alloc&) {
    ShowAddressInfoFailure();
    return 0;
  }
}

int CPIMAddrData::Read1DayData(CPIMTime day, EntryPtr* out) {
  if (!out) {
    ShowAddressInfoFailure();
    return 0;
  }
  out->reset();
  if (!m_obj) return 0;
  try {
    auto entry = std::make_unique<AddrData>();
    const CPIMTime key = windowrange::DayStart(day);
    entry->day = key;
    const int32_t pos = SearchFirstPos(key);
    SetAddrSortCnd();
    CFolderRead read(*m_obj, m_db, FUKURO_ADDRESSBOOK, &m_ownSortCnd);
    if (!read.IsOpen() || read.Seek(pos) != KIT_OK) return 0;
    while (read.Next(1) != 0) {
      CPIMTime entered;
      if (!m_obj->GetEntryDay(entered)) continue;
      // Cut to the start of its day, so a record entered at 14:30 still equals key.
      const CPIMTime d = windowrange::DayStart(entered);
      if (d > key) break;
      if (d < key) continue;
      AppendBuffer(*entry);
      ++entry->count;
    }
    if (read.ReadStatus() != KIT_OK) return 0;
    read.End();
    // Handed over only after a complete read; a day without records answers 1 and leaves *out
    // empty.
    if (entry->count > 0) *out = std::move(entry);
    return 1;
  } catch (const std::bad_alloc&) {
    ShowAddressInfoFailure();
    return 0;
  }
}

// A missing record or one without an entry day gives 0; -1 means the folder or record could not be
// read.
int CPIMAddrData::StoredPlacement(int32_t id, CPIMTime* day) {
  if (!m_obj) return -1;
  CFukuroScope scope(*m_obj, m_db, FUKURO_ADDRESSBOOK);
  if (!scope.IsOpen()) return -1;
  if (const int32_t status = m_obj->GetTip(m_db, FUKURO_ADDRESSBOOK, id); status != KIT_OK)
    return status == ENGERR_NOTIP ? 0 : -1;
  CPIMTime entered;
  if (!m_obj->GetEntryDay(entered)) return 0;
  *day = windowrange::DayStart(entered);
  return 1;
}
