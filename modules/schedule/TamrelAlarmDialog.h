#pragma once
// "ｱﾗｰﾑ設定": the alarm on or off and its lead time as an amount and a unit.
// It works on copies of the window's flag and offset; an OK that leaves the
// amount and unit as they were shown keeps the offset exactly as it was.
#include "PIMTimeSpan.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

class CTamrelAlarmDialog : public QDialog {
 public:
  // timed: the minutes/hours table (one-day entries, period entries with a
  // start time), else the days table.
  CTamrelAlarmDialog(int alarm, const CPIMTimeSpan& offset, bool timed, QWidget* parent);
  void GetAlarmSetting(int* alarm, CPIMTimeSpan* offset) const;

  void accept() override;

 private:
  void UpdateEnabling();

  int m_alarm;
  CPIMTimeSpan m_offset;
  std::vector<int> m_units;
  QString m_shownAmount;
  int m_shownUnit = 0;
  QRadioButton* m_on = nullptr;
  QRadioButton* m_off = nullptr;
  QLineEdit* m_amount = nullptr;
  QComboBox* m_unit = nullptr;
};
