#pragma once
// CKRVSDataOrder: the display-order dialog of a folder: up to four sort
// keys, each a field of the folder's records and a direction, stored as
// the folder's sort condition when the user presses OK. It opens with the
// folder's current condition. The fields offered are those of the
// folder's kind of record that can be compared (texts, dates, numbers),
// with "登録順" (the order of entry); a folder of mixed kinds (a file box)
// offers the fields every kind has.
#include "SortCnd.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;
class QComboBox;

class CKRVSDataOrder : public QDialog {
  Q_OBJECT
 public:
  struct Field {
    std::string code;   // four characters
    std::string label;  // CP932
    char type = SORTTYPE_TEXT;
  };

  CKRVSDataOrder(CULDAObj* obj, long db, long folder, int secretMode, QWidget* frame, int filterIndex);

  // IDOK when the new order was stored, IDCANCEL otherwise (a failed store
  // is shown to the user).
  int DoModal();
  // The fields offered for a folder.
  static std::vector<Field> FieldsOf(long folder);
  // The condition the rows make now.
  SortCnd GetSortCnd() const;
  void SetSortCnd(const SortCnd& cnd);
  QComboBox* GetKeyBox(int i) const { return m_keys[i]; }
  QComboBox* GetDirectionBox(int i) const { return m_directions[i]; }

 public Q_SLOTS:
  // Stores the order and closes; a failure stays open and tells the user.
  void accept() override;

 private:
  CULDAObj* m_obj;
  long m_db;
  long m_folder;
  int m_secretMode;
  int m_filterIndex;
  std::vector<Field> m_fields;
  QComboBox* m_keys[SortCnd::kMaxKeys] = {};
  QComboBox* m_directions[SortCnd::kMaxKeys] = {};
};
