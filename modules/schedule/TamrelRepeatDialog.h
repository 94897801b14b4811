#pragma once
// "繰り返し登録": the last date, the interval and its unit of a repeat.
#include "PIMTime.h"

#include <QDialog>

class COstra;
class QComboBox;
class QLineEdit;

class CTamrelRepeatDialog : public QDialog {
 public:
  CTamrelRepeatDialog(const CPIMTime& start, COstra* ostra, QWidget* parent);
  // 1 with the last date, interval and unit (TamrelRepeatUnit); 0 when a
  // field is missing.
  int GetRepeat(CPIMTime* last, int* interval, int* unit) const;
  void accept() override;

 private:
  void CleanInterval();

  COstra* m_ostra;
  QLineEdit* m_last = nullptr;
  QLineEdit* m_interval = nullptr;
  QComboBox* m_unit = nullptr;
};
