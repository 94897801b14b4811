/*
 * Loads memos by the day they were entered, for a range or for a single day. Both reads begin with
 * SearchFirstPos, which finds where the days asked for start in a folder sorted newest first, and
 * then step backwards, so the read can stop at the first memo past the end.
 */
#include "PIMMemoData.h"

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

void ShowMemoInfoFailure(bool emptyList) {
  ShowTextBox(nullptr, Utf8ToCp932(emptyList ? "メモの情報作成に失敗しました。" : "メモの情報作成ができません。"));
}

}  // namespace

CPIMMemoData::~CPIMMemoData() { RemoveAllData(); }

int32_t CPIMMemoData::Folder() const { return FUKURO_MEMO; }

void CPIMMemoData::AppendBuffer(MemoData& e) { AppendDigest(e); }

int CPIMMemoData::GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
                          std::vector<uint32_t>& secrets) {
  return CopyDigest(day, count, texts, ids, secrets) ? 1 : 0;
}

int32_t CPIMMemoData::SearchFirstPos(CPIMTime day, int32_t* status) {
  if (!m_obj) return 0;
  const CPIMTime key = windowrange::DayStart(day);
  // Newest first: the memos entered at or after the key stand left of it.
  return FindFirstPosition(*m_obj, m_db, FUKURO_MEMO, nullptr, [&] {
    CPIMTime entered;
    return m_obj->GetEntryDay(entered) && !(entered < key);
  }, status);
}

int CPIMMemoData::ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool) {
  if (!m_obj) return 0;
  // Noted before the read adds entries; it only picks the wording of the failure message.
  const bool wasEmpty = list.empty() && m_days.empty();
  try {
    int32_t sought = KIT_OK;
    const int32_t pos = SearchFirstPos(from, &sought);
    // A failed search may give a position too near the newest, and reading on from it would pass
    // for a complete range.
    if (sought != KIT_OK) return 0;
    CFolderRead read(*m_obj, m_db, FUKURO_MEMO);
    if (!read.IsOpen() || read.Seek(pos) != KIT_OK) return 0;
    CWaitCursorScope wait;
    while (read.Next(-1) != 0) {
      CPIMTime entered;
      if (!m_obj->GetEntryDay(entered)) continue;
      // Memos come oldest first, so none after the first one beyond to can be in range. The search
      // starts from midnight of from's day, so from is expected to be a day's start: a memo
      // entered earlier that day would end the read.
      if (entered < from || entered > to) break;
      AppendToList(list, entered, [&](MemoData& e) { AppendBuffer(e); });
    }
    return read.ReadStatus() == KIT_OK ? 1 : 0;
  } catch (const std::bad_alloc&) {
    ShowMemoInfoFailure(wasEmpty);
    return 0;
  }
}

// As in the file box's cache, 1 with *out empty means a day without memos, and 0 a failed read.
int CPIMMemoData::Read1DayData(CPIMTime day, EntryPtr* out) {
  if (!out) {
    ShowMemoInfoFailure(false);
    return 0;
  }
  out->reset();
  if (!m_obj) return 0;
  try {
    auto entry = std::make_unique<MemoData>();
    const CPIMTime key = windowrange::DayStart(day);
    entry->day = key;
    int32_t sought = KIT_OK;
    const int32_t pos = SearchFirstPos(key, &sought);
    if (sought != KIT_OK) return 0;
    CFolderRead read(*m_obj, m_db, FUKURO_MEMO);
    if (!read.IsOpen() || read.Seek(pos) != KIT_OK) return 0;
    while (read.Next(-1) != 0) {
      CPIMTime entered;
      if (!m_obj->GetEntryDay(entered)) continue;
      // Compared by day, so a memo entered at 23:50 still belongs to the key's day; the first
      // later day ends the read.
      if (windowrange::DayStart(entered) > key) break;
      if (windowrange::DayStart(entered) < key) continue;
      AppendBuffer(*entry);
      ++entry->count;
    }
    if (read.ReadStatus() != KIT_OK) return 0;
    read.End();
    if (entry->count > 0) *out = std::move(entry);
    return 1;
  } catch (const std::bad_alloc&) {
    ShowMemoInfoFailure(false);
    return 0;
  }
}

int CPIMMemoData::StoredPlacement(int32_t id, CPIMTime* day) {
  if (!m_obj) return -1;
  CFukuroScope scope(*m_obj, m_db, FUKURO_MEMO);
  if (!scope.IsOpen()) return -1;
  // Only a memo known to be missing gives 0; another error gives -1, so that it is not taken for a
  // deletion.
  if (const int32_t status = m_obj->GetTip(m_db, FUKURO_MEMO, id); status != KIT_OK)
    return status == ENGERR_NOTIP ? 0 : -1;
  CPIMTime entered;
  if (!m_obj->GetEntryDay(entered)) return 0;
  *day = windowrange::DayStart(entered);
  return 1;
}
