#pragma once
// The condition dialog: which kinds of the database to check, and the
// period of the schedules (each day may be left empty). OK ("実行") refuses
// conditions that cannot run with a message and stays open; otherwise it
// writes the missing field-list settings and closes.
#include "DupConditions.h"

#include <QDialog>

#include <cstdint>

class CULDAObj;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class CDupCheckDialog : public QDialog {
 public:
  CDupCheckDialog(CULDAObj& obj, int32_t db, QWidget* parent);

  const CDupConditions& Conditions() const { return m_conditions; }

  // The controls, for tests.
  QCheckBox* ScheduleBox() const { return m_schedule; }
  QCheckBox* ActionBox() const { return m_action; }
  QCheckBox* AddressBox() const { return m_address; }
  QDateEdit* StartEdit() const { return m_start; }
  QDateEdit* EndEdit() const { return m_end; }
  QPushButton* RunButton() const { return m_run; }
  QLineEdit* DatabaseName() const { return m_dbName; }

 private:
  void UpdatePeriodControls();
  void OnRun();
  CPIMTime DayOf(const QDateEdit* edit) const;

  CULDAObj& m_obj;
  int32_t m_db;
  CDupConditions m_conditions;
  QCheckBox* m_schedule;
  QCheckBox* m_action;
  QCheckBox* m_address;
  QLineEdit* m_dbName;
  QLabel* m_periodLabel;
  QLabel* m_tilde;
  QDateEdit* m_start;
  QDateEdit* m_end;
  QPushButton* m_clearStart;
  QPushButton* m_clearEnd;
  QPushButton* m_run;
};
