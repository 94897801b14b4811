#pragma once
// An entry form: the dates, the two time pairs (hour, minute and, in the
// 12-hour mode, AM/PM) and the memo. The one-day form has one date, the
// period form a start and an end date, each picked on a pop-up calendar; a
// calendar that is cleared holds no date for the store, while the form
// keeps its last date for the time bar. The memo takes at most 8192
// characters. The form reports every edit through the callback (2 for the
// memo, 1 for the rest) and reads back what the store validates.
#include "TamrelEntryRules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CPIMDayScheduleData;
class CPIMPopCal;
class CPIMTimeBarWindow;
class CULDAObj;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRect;
struct CTamrelEntry;

class CTamrelEntryForm : public QWidget {
 public:
  CTamrelEntryForm(bool period, QWidget* parent);
  ~CTamrelEntryForm() override;

  // Binds the calendars to the database (its holidays), with their clear
  // buttons, and shows today on them.
  void InitCalendars(int32_t db, CULDAObj* obj, const CPIMTime& today);
  // Called when a calendar refused a day; without it the calendars just go
  // back to the form's dates.
  void SetDateRefusedCallback(std::function<void()> refused) { m_refused = std::move(refused); }
  // Sets each calendar that holds a date back to the form's date.
  void RestoreDates();
  // The one-day form's time bar: the other one-day entries of its date, and
  // this entry's range, which the user may pick with the mouse.
  bool AttachTimeBar(int32_t db, CULDAObj* obj, int secretMode);
  // The window's own entry on the bar.
  void SetCurrentTip(int32_t recordId, uint32_t colour);
  // Brings the bar in line with the fields; reload reads the day again.
  void SyncTimeBar(bool reload);
  CPIMTimeBarWindow* TimeBar() const { return m_bar; }

  void SetEditCallback(std::function<void(int)> edited) { m_edited = std::move(edited); }
  void SetHourMode(int mode);
  // Shows the entry's dates, times and memo.
  void Show(const CTamrelEntry& entry);
  // Shows a date (and times) handed in by the host for a new entry.
  void Preset(const CPIMTime& start, bool startTime, const CPIMTime& end, bool endTime);
  // What the store reads.
  CEntryInput Read() const;
  bool IsPeriod() const { return m_period; }
  // The fields as they read: the dates, then each time (AM/PM, hour,
  // minute), then the memo. The focus moves through them in this order.
  std::vector<QWidget*> FieldsInReadingOrder() const;
  // Where the dates and times are on the screen (screen coordinates): a
  // dialog about them stands beside this area.
  QRect WhenArea() const;
  QPlainTextEdit* Memo() const { return m_memo; }
  void SetMemoText(const QString& text);
  QString MemoText() const;

  static constexpr int kMemoLimit = 8192;  // characters

 private:
  struct CPairFields {
    QLineEdit* hour = nullptr;
    QLineEdit* minute = nullptr;
    QComboBox* half = nullptr;
  };
  CPairFields MakePair(const QString& name);
  void ShowPair(const CPairFields& f, int hour, int minute);
  void ClearPair(const CPairFields& f);
  CTimePair ReadPair(const CPairFields& f) const;
  void Edited(int kind);
  void ShowDate(CPIMPopCal* cal, CPIMTime* value, bool has, const CPIMTime& date);
  void DatePicked(CPIMPopCal* cal, CPIMTime* value);
  void MemoChanged();
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  bool m_period;
  int m_hourMode = 24;
  bool m_showing = false;
  // The period form's end date is m_end*; the one-day form has only the start.
  std::unique_ptr<CPIMPopCal> m_startCal, m_endCal;
  CPIMTime m_startValue, m_endValue;
  CPairFields m_start, m_end;
  QPlainTextEdit* m_memo = nullptr;
  // The minute field a full hour moved the focus to, until a key or the
  // focus leaves it.
  QPointer<QLineEdit> m_advancedTo;
  QString m_memoBefore;
  bool m_fitting = false;
  std::function<void(int)> m_edited;
  std::function<void()> m_refused;
  CPIMTimeBarWindow* m_bar = nullptr;
  std::unique_ptr<CPIMDayScheduleData> m_day;
  int32_t m_db = 0;
  int32_t m_recordId = 0;
  uint32_t m_colour = 0xFF0000;
};

// "yyyy/mm/dd" to a date at 00:00; false for anything else.
bool ParseDateText(const QString& text, CPIMTime* day);
QString DateText(const CPIMTime& day);
