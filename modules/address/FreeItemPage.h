#pragma once
// The other-data page of the address card: the five free fields, labelled
// with the database's free-item names.
#include "AddressPageBase.h"

#include <array>

class CULDAObj;
class QLabel;

class CFreeItemPage : public CAddressPageBase {
  Q_OBJECT
 public:
  explicit CFreeItemPage(QWidget* view);

  bool LoadFromRecord(CULDAObj* db, long recordId);
  bool SaveToRecord(CULDAObj* db);
  void LoadItemNames(CULDAObj* db, long dbId, CQuenbyApp* app);
  // Enter: a line break at the caret of the focused field, when it fits.
  void OnEnter() override;

  CPimEdit* Field(int n) const { return m_fields[static_cast<size_t>(n)]; }  // 0..4: ﾌﾘｰ1..5
  QLabel* Label(int n) const { return m_labels[static_cast<size_t>(n)]; }

 private:
  std::array<CPimEdit*, 5> m_fields{};
  std::array<QLabel*, 5> m_labels{};
};
