#pragma once
// The category classification dialog: up to three categories for a card.
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;
class CQuenbyApp;
class QListWidget;
class QPushButton;

class CCategoryClassDialog : public QDialog {
  Q_OBJECT
 public:
  CCategoryClassDialog(QWidget* parent, long dbId, CULDAObj* db, CQuenbyApp* app);

  int DoModal();
  // Empties the choice and lists the categories again (also on the category notice).
  void InitList();
  // After OK: up to three names (CP932) and indexes, the rest empty and 0.
  const std::string& ChosenName(int i) const { return m_names[static_cast<size_t>(i)]; }
  int ChosenIndex(int i) const { return m_indexes[static_cast<size_t>(i)]; }

  QListWidget* List() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }

 private:
  void OnSelectionChanged();
  void Ok();

  QListWidget* m_list = nullptr;
  QPushButton* m_ok = nullptr;
  std::vector<int> m_positions;  // list position -> category index
  std::vector<int> m_previous;   // the selection before the last change
  std::array<std::string, 3> m_names;
  std::array<int, 3> m_indexes{};
  int32_t m_dbId;
  CULDAObj* m_db;
  CQuenbyApp* m_app;
};
