#pragma once
// CBackupDialog: the progress window of a full backup (mode 0) or restore
// (mode 1). It names the organizer family; when the family finishes it
// shows the date and time of the data and the button becomes "確認". The
// button posts "TRUVEL_BUPDLG_MESSAGE" to the backup window once: wParam
// the mode, lParam 3 when finished, 1 (a cancel) when not; it is greyed
// then, and the box says that the run is ending, until the run ends it.
// Esc, the title bar's close and every other close are that button
// (WorkBox.h): the box never goes while its run goes on behind it.
#include "WorkBox.h"

#include <ctime>

class QLabel;
class QPushButton;

class CBackupDialog : public CWorkBox {
  Q_OBJECT
 public:
  CBackupDialog(int mode, const QString& familyName, QObject* backupWindow, QWidget* parent = nullptr);

  // The end look with the time of the data (local time).
  void Finish(std::time_t when);
  bool IsFinished() const { return m_finished; }
  QString TimeText() const;
  QString ResultText() const;
  QPushButton* Button() const { return m_button; }

  // "%d年% 2d月% 2d日%s% 2d時% 2d分" of a local time, 12-hour dial.
  static QString FormatTime(std::time_t when);

 private:
  void Report();
  int WidthForTexts() const;

  int m_mode;
  QString m_family;
  QObject* m_target;
  bool m_finished = false;
  bool m_reported = false;
  QLabel* m_title;
  QLabel* m_time;
  QLabel* m_result;
  QPushButton* m_button;
};
