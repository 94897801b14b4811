#pragma once
// The database selection dialog: a modal list of the databases (mark column
// with the default one ticked, name, database folder) and two buttons whose
// captions the caller chooses by mode. What it shows and what OK and cancel
// leave is decided by CDBSelectModel; this is its view, of the rows the
// model was loaded with.
#include "DBSelectModel.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

class CDBSelectDlg : public QDialog {
 public:
  // Control ids of the dialog's parts, used as object names ("202" ...).
  static constexpr int kOkButtonId = 202;
  static constexpr int kCancelButtonId = 203;
  static constexpr int kListId = 204;
  // Role of column 0 holding the row's flag (1 the default database).
  static constexpr int kFlagRole = 0x0100 + 1;  // Qt::UserRole + 1

  explicit CDBSelectDlg(CDBSelectModel& model, QWidget* parent = nullptr);

  QTreeWidget* List() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }

  void reject() override;

 private:
  void OnOK();
  void FillList();

  CDBSelectModel& m_model;
  QTreeWidget* m_list = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

// Makes CULDAObj::DBSelect show this dialog (see DBSelect.h). Every program
// with windows calls it once at start, and so do tests that drive the dialog.
void InstallDBSelectDialog();
