/*
 * Loads the database list into rows and records which one was chosen, apart from any window. Load
 * fills the rows that FolderColumnWidth measures and Choose indexes, so it has to run before them.
 * Choose and Cancel rewrite the id list, which CULDAObj::DBSelect accepts only when it holds
 * exactly one id.
 */
#include "DBSelectModel.h"

#include "ULDAObj.h"

#include "CodePage.h"
#include "KitStatus.h"

#include <algorithm>

// leaveOut is copied: DBSelect passes its own id array and empties it right after construction,
// before Load filters by it.
CDBSelectModel::CDBSelectModel(CULDAObj& db, const CDWordArray& leaveOut, uint32_t okMode, uint32_t cancelMode)
    : m_db(db), m_leaveOut(leaveOut), m_okMode(okMode), m_cancelMode(cancelMode) {}

int32_t CDBSelectModel::Load() {
  m_rows.clear();
  CDWordArray all;
  int32_t status = KIT_OK;
  if (!m_db.GetAllDBID(all, &status)) return status;
  int32_t defaultId = 0;
  if (!m_db.GetDefaultDBID(&defaultId)) defaultId = 0;
  for (uint32_t id : all) {
    if (std::find(m_leaveOut.begin(), m_leaveOut.end(), id) != m_leaveOut.end()) continue;
    CDBSelectRow row;
    row.id = id;
    // A failed read leaves the name empty; the row is still listed with its id.
    m_db.GetDBName(static_cast<int32_t>(id), row.name);
    std::string location;
    m_db.GetDBLocation(static_cast<int32_t>(id), 1, location);
    // The location ends in the database's own file; the list shows its folder.
    // The cut never splits a two-byte character.
    if (location.size() > kLocationTail) row.folder = Cp932Cut(location, location.size() - kLocationTail);
    row.isDefault = defaultId != 0 && static_cast<uint32_t>(defaultId) == id;
    m_rows.push_back(std::move(row));
  }
  return KIT_OK;
}

std::string CDBSelectModel::OkCaption(uint32_t okMode) {
  switch (okMode) {
    case 10: return Sj(u8"開く");
    case 11: return Sj(u8"読取専用");
    case 12: return Sj(u8"ﾘｽﾄに登録");
    case 13: return Sj(u8"ﾘｽﾄから削除");
    case 14: return Sj(u8"変更");
    default: return "OK";
  }
}

std::string CDBSelectModel::CancelCaption(uint32_t cancelMode) {
  return cancelMode == 20 ? Sj(u8"閉じる") : Sj(u8"ｷｬﾝｾﾙ");
}

std::string CDBSelectModel::Title() { return Sj(u8"ﾃﾞｰﾀﾍﾞｰｽ選択"); }
std::string CDBSelectModel::NameTitle() { return Sj(u8"名前"); }
std::string CDBSelectModel::FolderTitle() { return Sj(u8"ﾃﾞｰﾀﾍﾞｰｽﾌｫﾙﾀﾞ"); }

int CDBSelectModel::FolderColumnWidth(int averageCharWidth) const {
  size_t longest = 0;
  for (const CDBSelectRow& row : m_rows) longest = std::max(longest, row.folder.size());
  if (longest == 0) return kFolderColumnWidth;
  // Lengths are in bytes, so a two-byte character counts twice. At an average width of 8, 40 bytes
  // give 7 * 40 = 280, while 20 give 140 and the minimum of 197 holds.
  return std::max(kFolderColumnWidth, (averageCharWidth - 1) * static_cast<int>(longest));
}

bool CDBSelectModel::Choose(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  m_ids.RemoveAll();
  m_ids.Add(m_rows[static_cast<size_t>(row)].id);
  return true;
}

void CDBSelectModel::Cancel() { m_ids.RemoveAll(); }
