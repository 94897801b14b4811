#pragma once
// What the database selection dialog decides, without a screen: which
// databases it lists (all but the ids to leave out, in the engine's order,
// the default one marked), the texts it shows, the width of the folder
// column, and what OK and cancel leave in the id list. The dialog shows the
// rows its model was loaded with (CULDAObj::DBSelect loads it first).
#include "DWordArray.h"

#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;

struct CDBSelectRow {
  uint32_t id = 0;
  std::string name;    // CP932
  std::string folder;  // the kind-1 location without its last 18 bytes, CP932
  bool isDefault = false;
};

class CDBSelectModel {
 public:
  static constexpr int kMarkColumnWidth = 18;
  static constexpr int kNameColumnWidth = 124;
  static constexpr int kFolderColumnWidth = 197;
  static constexpr size_t kLocationTail = 18;

  CDBSelectModel(CULDAObj& db, const CDWordArray& leaveOut, uint32_t okMode, uint32_t cancelMode);

  // Reads the database list from the engine (again): KIT_OK, or why the
  // list cannot be read, and then no rows (never an empty list for it).
  int32_t Load();
  const std::vector<CDBSelectRow>& Rows() const { return m_rows; }

  // Button captions by mode, CP932.
  static std::string OkCaption(uint32_t okMode);
  static std::string CancelCaption(uint32_t cancelMode);
  std::string OkCaption() const { return OkCaption(m_okMode); }
  std::string CancelCaption() const { return CancelCaption(m_cancelMode); }
  // Dialog title and column titles, CP932.
  static std::string Title();
  static std::string NameTitle();
  static std::string FolderTitle();

  // The folder column's width for a list whose average character is
  // averageCharWidth pixels wide: 197, or wider for long locations.
  int FolderColumnWidth(int averageCharWidth) const;

  // OK on a row (or a double click): true, and the id list becomes {its id};
  // no row (-1) or a row out of range: false, nothing changes.
  bool Choose(int row);
  // Cancel: the id list is emptied.
  void Cancel();
  // The id list as the dialog leaves it.
  const CDWordArray& Ids() const { return m_ids; }

 private:
  CULDAObj& m_db;
  CDWordArray m_leaveOut;
  CDWordArray m_ids;
  uint32_t m_okMode, m_cancelMode;
  std::vector<CDBSelectRow> m_rows;
};
