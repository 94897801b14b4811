/*
 * Builds the day entries for action items in two passes over the sorted folder: one over items
 * with a limit day, from a position found by binary search, and one from the front over items
 * without. ReadRange fills a list and hands on to ReadNoLimitData, while Read1DayData makes both
 * passes in one open read. They set m_ownSortCnd before opening, because their seeks and early
 * stops rely on that order. StoredPlacement looks up a single record by id, unsorted.
 */
#include "PIMActData.h"

#include "DigestText.h"
#include "EngineStatus.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "TextBox.h"
#include "ULDAObj.h"
#include "WaitCursor.h"

#include <new>

namespace {

// "アクションリストの情報作成ができません。"
const char kNoMemory[] =
    "\x83\x41\x83\x4E\x83\x56\x83\x87\x83\x93\x83\x8A\x83\x58\x83\x67\x82\xCC\x8F\xEE\x95\xF1\x8D\xEC\x90\xAC"
    "\x82\xAA\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42";

}  // namespace

CPIMActData::~CPIMActData() { RemoveAllData(); }

int32_t CPIMActData::Folder() const { return FUKURO_ACTION; }

void CPIMActData::SetActSortCnd() {
  m_ownSortCnd = SortCnd{{"LTDY", SORTTYPE_DATE, SORTDIR_ASCENDING}, {"ETDY", SORTTYPE_DATE, SORTDIR_ASCENDING}};
}

void CPIMActData::AppendBuffer(ActData& e) { AppendDigest(e); }

int CPIMActData::GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
                         std::vector<uint32_t>& secrets) {
  return CopyDigest(day, count, texts, ids, secrets) ? 1 : 0;
}

// Undated items count as left of the key, so the search lands on the first item with a limit on or
// after day. With two undated items and limits of 1 and 5 May, a search for 5 May gives position
// 3.
int32_t CPIMActData::SearchFirstPos(CPIMTime day) {
  if (!m_obj) return 0;
  const CPIMTime key = windowrange::DayStart(day);
  SetActSortCnd();
  return FindFirstPosition(*m_obj, m_db, FUKURO_ACTION, &m_ownSortCnd, [&] {
    CPIMTime limit;
    if (!m_obj->GetLimitDay(limit)) return true;  // undated items stand ahead of every dated one
    return windowrange::DayStart(limit) < key;
  });
}

int CPIMActData::ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) {
  if (!m_obj) return 0;
  try {
    const int32_t pos = SearchFirstPos(from);
    SetActSortCnd();
    // The position comes from a separate read, closed by now; it fits here because both reads sort
    // by the same condition.
    CFolderRead read(*m_obj, m_db, FUKURO_ACTION, &m_ownSortCnd);
    if (!read.IsOpen() || read.Seek(pos) != KIT_OK) return 0;
    CWaitCursorScope wait;
    while (read.Next(1) != 0) {
      CPIMTime limit;
      if (!m_obj->GetLimitDay(limit)) continue;
      if (limit < from) continue;
      if (limit > to) {
        // With toEndOfFolder later items are passed over, not added; otherwise the ascending limit
        // days let the walk stop.
        if (toEndOfFolder) continue;
        break;
      }
      AppendToList(list, limit, [&](ActData& e) { AppendBuffer(e); });
    }
    // Next answers 0 at the end and on a failed read alike, so the status decides. The folder is
    // closed before ReadNoLimitData opens it again.
    const int32_t status = read.ReadStatus();
    read.End();
    if (status != KIT_OK) return 0;
    return ReadNoLimitData(from, to, list);
  } catch (const std::bad_alloc&) {
    ShowTextBox(nullptr, kNoMemory);
    return 0;
  }
}

int CPIMActData::ReadNoLimitData(CPIMTime from, CPIMTime to, DayList& list) {
  if (!m_obj) return 0;
  SetActSortCnd();
  CFolderRead read(*m_obj, m_db, FUKURO_ACTION, &m_ownSortCnd);
  if (!read.IsOpen()) return 0;
  CWaitCursorScope wait;
  while (read.Next(1) != 0) {
    CPIMTime d;
    if (m_obj->GetLimitDay(d)) break;  // the dated items follow every undated one
    if (!m_obj->GetDisplayStart(d)) continue;
    if (d < from) continue;
    if (d > to) break;
    int i = 0;
    // On a miss the new day goes in at the index the search left in i.
    if (!SearchOnMemoryData(d, &i, &list)) {
      auto e = std::make_unique<ActData>();
      e->day = d;
      list.insert(list.begin() + i, std::move(e));
    }
    ActData& e = *list[static_cast<size_t>(i)];
    AppendBuffer(e);
    ++e.count;
  }
  return read.ReadStatus() == KIT_OK ? 1 : 0;
}

// Answers 1 with *out empty when the day was read through but has no items; 0 means it could not
// be read.
int CPIMActData::Read1DayData(CPIMTime day, EntryPtr* out) {
  if (!out) {
    ShowTextBox(nullptr, kNoMemory);
    return 0;
  }
  out->reset();
  if (!m_obj) return 0;
  try {
    auto entry = std::make_unique<ActData>();
    const CPIMTime key = windowrange::DayStart(day);
    entry->day = key;
    const int32_t pos = SearchFirstPos(key);
    SetActSortCnd();
    CFolderRead read(*m_obj, m_db, FUKURO_ACTION, &m_ownSortCnd);
    if (!read.IsOpen() || read.Seek(pos) != KIT_OK) return 0;
    while (read.Next(1) != 0) {
      CPIMTime limit;
      if (!m_obj->GetLimitDay(limit)) continue;
      const CPIMTime d = windowrange::DayStart(limit);
      if (d > key) break;
      if (d < key) continue;
      AppendBuffer(*entry);
      ++entry->count;
    }
    // Back to the front for the undated items, which the first seek may have jumped over.
    if (read.ReadStatus() != KIT_OK || read.Seek(0) != KIT_OK) return 0;
    while (read.Next(1) != 0) {
      CPIMTime d;
      if (m_obj->GetLimitDay(d)) break;
      if (!m_obj->GetDisplayStart(d)) continue;
      d = windowrange::DayStart(d);
      if (d < key) continue;
      if (d > key) break;
      AppendBuffer(*entry);
      ++entry->count;
    }
    if (read.ReadStatus() != KIT_OK) return 0;
    read.End();
    if (entry->count > 0) *out = std::move(entry);
    return 1;
  } catch (const std::bad_alloc&) {
    ShowTextBox(nullptr, kNoMemory);
    return 0;
  }
}

// Answers 1 with *day set, 0 when the record is gone or has neither day, and -1 when it could not
// be read, so that its place stays unknown.
int CPIMActData::StoredPlacement(int32_t id, CPIMTime* day) {
  if (!m_obj) return -1;
  CFukuroScope scope(*m_obj, m_db, FUKURO_ACTION);
  if (!scope.IsOpen()) return -1;
  if (const int32_t status = m_obj->GetTip(m_db, FUKURO_ACTION, id); status != KIT_OK)
    return status == ENGERR_NOTIP ? 0 : -1;
  CPIMTime d;
  if (!m_obj->GetLimitDay(d) && !m_obj->GetDisplayStart(d)) return 0;
  *day = windowrange::DayStart(d);
  return 1;
}
