#include "PIMDetailPlanData.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "KitStatus.h"
#include "PlanFolderRead.h"
#include "Fukuro.h"
#include "RowRemoval.h"
#include "TextBox.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowRange.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <utility>

namespace {

void ShowDetailPlanInfoFailure() { ShowTextBox(nullptr, Utf8ToCp932("詳細プランの情報作成ができません。")); }

}  // namespace

CPIMDetailPlanData::CPIMDetailPlanData() = default;

CPIMDetailPlanData::~CPIMDetailPlanData() { RemoveAllData(); }

int CPIMDetailPlanData::Create(int32_t db, CULDAObj* obj) {
  m_db = db;
  if (!obj) return 0;
  m_obj = obj;
  return 1;
}

void CPIMDetailPlanData::RemoveAllData() {
  for (auto& r : m_rows) r.clear();
}

void CPIMDetailPlanData::ReadFields(T_detailPlanData& d) {
  int mode = 0;
  m_obj->GetStartTime(d.start, &mode);
  m_obj->GetEndTime(d.end, &mode);
  m_obj->GetMemo(d.memo);
  m_obj->GetColor(&d.color);
  m_obj->GetDisplayPosition(&d.dispPos);
  m_obj->GetTipID(&d.tipID);
}

int CPIMDetailPlanData::DataInit(int32_t planFolder) {
  RemoveAllData();
  m_whole = planFolder == 0;
  if (planFolder == 0 || !m_obj) return 0;
  m_planFolder = planFolder;
  CWaitCursorScope wait;
  // The plan's own folder lists its detail plans: the detail-plan folder
  // holds those of every plan there is.
  int32_t status = KIT_OK;
  try {
    status = ReadPlanFolder(*m_obj, m_db, planFolder, TIPFLAG_DETAILPLAN, [this](int32_t) {
      auto d = std::make_unique<T_detailPlanData>();
      ReadFields(*d);
      if (d->dispPos >= 0 && d->dispPos < kRows) m_rows[static_cast<size_t>(d->dispPos)].push_back(Held(std::move(d)));
      return true;
    });
  } catch (const std::bad_alloc&) {
    wait.Restore();
    ShowDetailPlanInfoFailure();
    ReadFailed();
    return 0;
  }
  if (status != KIT_OK) {
    ReadFailed();
    return 0;
  }
  m_whole = true;
  return 1;
}

void CPIMDetailPlanData::ReadFailed() {
  m_whole = false;
  m_readFailed = true;
}

bool CPIMDetailPlanData::TakeReadFailure() { return std::exchange(m_readFailed, false); }

bool CPIMDetailPlanData::Changed(const CChkItem& item) {
  const int32_t status = m_obj->GetTip(item.m_dbId, item.m_folderId, item.m_tipId);
  if (status == KIT_OK) return true;
  // A record that cannot be read is not one that is gone: the rows keep what they held of it and are read
  // again whole.
  if (status != ENGERR_NOTIP) ReadFailed();
  return false;
}

void CPIMDetailPlanData::SearchCondition(int row, CPIMTime from, CPIMTime to) {
  if (row < 0 || row >= kRows) return;
  m_curRow = row;
  m_viewStart = windowrange::DayStart(from);
  m_viewEnd = windowrange::DayEnd(to);
  m_readPos = 0;
  const auto& r = m_rows[static_cast<size_t>(row)];
  for (size_t i = 0; i < r.size(); ++i) {
    if (Overlaps(*r[i])) {
      m_readPos = static_cast<int>(i);
      return;
    }
  }
}

int CPIMDetailPlanData::SearchData(int32_t id) {
  for (int row = 0; row < kRows; ++row) {
    const auto& r = m_rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < r.size(); ++i) {
      if (r[i]->tipID == id) {
        m_curRow = row;
        m_readPos = static_cast<int>(i);
        return m_readPos;
      }
    }
  }
  return -1;
}

int CPIMDetailPlanData::GetData(T_detailPlanData** out) {
  if (m_curRow < 0 || m_curRow >= kRows) return 0;
  const auto& r = m_rows[static_cast<size_t>(m_curRow)];
  if (m_readPos < 0 || m_readPos >= static_cast<int>(r.size())) return 0;
  T_detailPlanData* d = r[static_cast<size_t>(m_readPos++)].get();
  if (out) *out = d;
  return Overlaps(*d) ? 1 : 0;
}

long CPIMDetailPlanData::Insert(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  for (const CChkItem* item : *list) {
    if (!item || !Changed(*item)) continue;
    uint16_t kind = 0;
    int32_t parent = 0;
    if (!m_obj->GetTipFlag(&kind) || kind != TIPFLAG_DETAILPLAN) continue;
    if (!m_obj->GetParentPlanFukuro(&parent) || parent != m_planFolder) continue;
    try {
      auto d = std::make_unique<T_detailPlanData>();
      ReadFields(*d);
      if (d->dispPos < 0 || d->dispPos >= kRows) continue;  // a row no window has
      m_rows[static_cast<size_t>(d->dispPos)].push_back(Held(std::move(d)));
    } catch (const std::bad_alloc&) {
      ShowDetailPlanInfoFailure();
      return -1;
    }
  }
  return 0;
}

long CPIMDetailPlanData::UpDate(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  // The listed entries found in one pass over the rows, and those that
  // change rows taken out of their old rows in one pass a row: seeking each
  // in every row and erasing each on its own cost the list times the rows.
  // An entry that moves goes to the end of its new row, in the list's order.
  rowremoval::IdSet listed;
  for (const CChkItem* item : *list)
    if (item) listed.insert(static_cast<uint32_t>(item->m_tipId));
  struct Place {
    size_t row, at;
  };
  std::unordered_map<uint32_t, Place> places;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    for (const auto& [id, at] : rowremoval::FirstPlaces(m_rows[row], listed, [](const auto& d) { return d->tipID; }))
      places.emplace(id, Place{row, at});
  }
  std::array<std::vector<Entry>, kRows> arrivals;
  bool moved = false;
  for (const CChkItem* item : *list) {
    if (!item) continue;
    const auto place = places.find(static_cast<uint32_t>(item->m_tipId));
    if (place == places.end()) continue;
    Entry& slot = m_rows[place->second.row][place->second.at];
    if (!slot) continue;  // listed twice: moved already, and read then
    if (!Changed(*item)) continue;
    T_detailPlanData fresh;
    ReadFields(fresh);
    if (fresh.dispPos < 0 || fresh.dispPos > 9) continue;
    *slot = fresh;
    if (static_cast<size_t>(fresh.dispPos) == place->second.row) continue;
    arrivals[static_cast<size_t>(fresh.dispPos)].push_back(std::move(slot));
    moved = true;
  }
  if (!moved) return 0;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    auto& r = m_rows[row];
    std::erase_if(r, [](const Entry& d) { return !d; });
    for (auto& d : arrivals[row]) r.push_back(std::move(d));
  }
  return 0;
}

long CPIMDetailPlanData::Delete(const CTipIDList* list) {
  if (!list) return 0;
  // One pass over the rows for the whole list, not one per record listed.
  rowremoval::IdSet gone;
  for (const CChkItem* item : *list)
    if (item) gone.insert(static_cast<uint32_t>(item->m_tipId));
  for (auto& r : m_rows) {
    rowremoval::EraseIds(r, gone, [](const auto& d) { return d->tipID; });
  }
  return 0;
}
