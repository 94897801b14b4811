#pragma once
// The category edit dialog: add, rename and delete category names. It shows
// a CCategoryEditState; OK writes the names and sweeps deleted categories
// from the records in one batch, and stays open with its edits when that fails.
#include "CategoryEditState.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class CULDAObj;
class CQuenbyApp;
class COstra;
class QLineEdit;
class QListWidget;
class QPushButton;

class CCategoryEditDialog : public QDialog {
  Q_OBJECT
 public:
  CCategoryEditDialog(QWidget* parent, int count, long dbId, CULDAObj* db, CQuenbyApp* app, COstra* host);

  int DoModal();

  QLineEdit* NameEdit() const { return m_edit; }
  QListWidget* List() const { return m_list; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* ChangeButton() const { return m_change; }
  QPushButton* DeleteButton() const { return m_delete; }
  QPushButton* OkButton() const { return m_ok; }
  const CCategoryEditState& State() const { return m_state; }

 protected:
  void reject() override;

 private:
  void Add();
  void Change();
  void Delete();
  void Save();
  void Refill();
  int Ask(int number, unsigned type);
  int Position() const;

  CCategoryEditState m_state;
  int m_count;
  int32_t m_dbId;
  CULDAObj* m_db;
  CQuenbyApp* m_app;
  COstra* m_host;
  QLineEdit* m_edit = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_change = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_ok = nullptr;
};
