#pragma once
// CAlarmDialog: the notice of one due alarm. Modeless, made hidden by the
// alarm frame at an alarm's first firing (it plays the alarm sound then),
// filled anew and shown each time the alarm fires while it exists. OK hands
// the choice to its owner (IAlarmNoticeOwner::OnOKFromDialog), which closes
// the notice.
// Closing the window by its title bar only hides it: the alarm stays held
// and its notice comes back when the alarm is armed again.
#include "Wave.h"
#include "WinTypes.h"

#include <QDialog>

#include <string>

class IAlarmNoticeOwner;
class QLabel;
class QPushButton;
class QRadioButton;

class CAlarmDialog : public QDialog {
 public:
  // parent: the window the notice belongs to; owner: who takes the answer.
  CAlarmDialog(QWidget* parent, IAlarmNoticeOwner* owner);
  ~CAlarmDialog() override;

  // Data the frame fills (texts CP932).
  int32_t m_databaseId = 0;
  int32_t m_recordId = 0;
  int m_startMode = 0;
  std::string m_memo;
  std::string m_timeText;
  std::string m_status;
  std::string m_databaseName;
  COLORREF m_colour = 0;
  int m_secondIndex = 0;
  bool m_firstEnabled = false;
  bool m_secondEnabled = false;
  int m_choice = -1;  // 0, 1 or 2 after OK

  // Puts the data into the controls: caption, texts, which choices are
  // offered and which is selected (the second when offered, else the third).
  void Refresh();

  // The controls, for the frame's tests.
  QLabel* StatusLabel() const { return m_statusLabel; }
  QLabel* MemoLabel() const { return m_memoLabel; }
  QLabel* TimeLabel() const { return m_timeLabel; }
  QRadioButton* Choice(int i) const { return m_radios[i]; }
  QPushButton* OkButton() const { return m_ok; }

 protected:
  void reject() override;

 private:
  void OnOK();

  IAlarmNoticeOwner* m_owner;
  // The notice's own sound: it plays while the notice lives and goes with
  // it, before the application object.
  CWave m_wave;
  QLabel* m_statusLabel;
  QLabel* m_memoLabel;
  QLabel* m_timeLabel;
  QRadioButton* m_radios[3];
  QPushButton* m_ok;
};
