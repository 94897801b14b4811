#pragma once
// The display-date dialog: a pop-up calendar with its clear button. OK
// with a cleared calendar gives today; a date the calendar refuses is said
// with box 847 and the dialog's date stays.
#include "PIMTime.h"

#include <QDialog>

#include <cstdint>

class COstra;
class CPIMPopCal;
class CULDAObj;
class QComboBox;

class CDisplayDateDlg : public QDialog {
 public:
  CDisplayDateDlg(COstra* ostra, int32_t db, CULDAObj* obj, QWidget* parent);
  ~CDisplayDateDlg() override;

  const CPIMTime& Date() const { return m_date; }
  CPIMPopCal* Calendar() const { return m_calendar; }

  void accept() override;

 protected:
  bool event(QEvent* e) override;

 private:
  void OnSelChange();

  CPIMTime m_date;
  CPIMPopCal* m_calendar;
  QComboBox* m_combo;
  int32_t m_db;
  CULDAObj* m_obj;
  COstra* m_ostra;
};
