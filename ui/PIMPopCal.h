#pragma once
// CPIMPopCal: a date picker over a drop-down combo box of a dialog. The box
// shows the picked date as its one item; opening it shows a month calendar
// in a pop-up, with a clear button when SetClearBtnState turned it on.
// Picking a day or clearing emits selChanged (the combo's CBN_SELCHANGE).
// The calendar accepts the years 1901 to 2099; a day outside them is not
// taken: MsgId[26] goes to the combo's parent (wParam the combo box,
// lParam 0), which tells the user and sets the picker back.
// Holidays and weekly holidays of the bound database are shown in the
// holiday colour.
#include "PIMTime.h"

#include <QObject>
#include <QPointer>

class CULDAObj;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QPushButton;

class CPIMPopCal : public QObject {
  Q_OBJECT
 public:
  CPIMPopCal();
  ~CPIMPopCal() override;

  // Takes over combo (its items and its drop-down) and widens it to the
  // widest date it can show; false for none or a second attach.
  bool Attach(QComboBox* combo);
  QComboBox* GetCombo() const;
  // Binds the database whose holidays colour the days; clearButton 1 or 0
  // also shows or hides the clear button (-1 leaves it).
  void InitCalendar(long db, CULDAObj* obj, int clearButton = -1);
  void SetClearBtnState(int on);
  // Shows date; a zero time means no date.
  void SetDate(const CPIMTime& date);
  // The picked date (00:00 of its day); FALSE when the picker holds none.
  BOOL GetDate(CPIMTime& date) const;

  // Opens the calendar under the combo, at the picked date's month.
  void ShowCalendar();
  bool IsCalendarShown() const;
  QCalendarWidget* GetCalendarWidget() const { return m_calendar; }
  QPushButton* GetClearButton() const { return m_clear; }

  // Whether the calendar accepts a day.
  static bool IsAcceptable(int year, int month, int day);

 Q_SIGNALS:
  void selChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnPicked(int year, int month, int day);
  void OnCleared();
  void ShowText();
  void ColourMonth(int year, int month);

  QPointer<QComboBox> m_combo;
  // The pop-up, a child of the combo once attached (its window's: the
  // window's menus and close reach it); gone with the combo when that goes
  // first.
  QPointer<QFrame> m_popup;
  QCalendarWidget* m_calendar = nullptr;
  QPushButton* m_clear = nullptr;
  CPIMTime m_date;
  bool m_hasDate = false;
  long m_db = 0;
  CULDAObj* m_obj = nullptr;
};
