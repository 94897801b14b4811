#pragma once
// The free-item name dialog: the labels of the five free fields. OK writes
// the names it changed onto those stored then (FreeItemNameData.h).
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;
class CQuenbyApp;
class QComboBox;
class QPushButton;

class CFreeItemNameDialog : public QDialog {
  Q_OBJECT
 public:
  CFreeItemNameDialog(long dbId, CULDAObj* db, QWidget* parent, CQuenbyApp* app);

  int DoModal();
  QComboBox* Combo(int n) const { return m_combos[static_cast<size_t>(n)]; }  // フリー１..５
  QPushButton* OkButton() const { return m_ok; }
  bool Modified() const { return m_modified; }

 public Q_SLOTS:
  // Cancel and the close box: a changed dialog asks first.
  void reject() override;

 private:
  void Ok();

  std::array<QComboBox*, 5> m_combos{};
  std::vector<std::string> m_loaded;  // the names as the dialog read them
  QPushButton* m_ok = nullptr;
  bool m_modified = false;
  int32_t m_dbId;
  CULDAObj* m_db;
  CQuenbyApp* m_app;
};
