#pragma once
// An entry form: the dates, the two time pairs (hour, minute and, in the
// 12-hour mode, AM/PM) and the memo. The one-day form has one date, the
// period form a start and an end date. The form reports every edit through
// the callback (2 for the memo, 1 for the rest) and reads back what the
// store validates.
#include "TamrelEntryRules.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct CTamrelEntry;

class CTamrelEntryForm : public QWidget {
 public:
  CTamrelEntryForm(bool period, QWidget* parent);

  void SetEditCallback(std::function<void(int)> edited) { m_edited = std::move(edited); }
  void SetHourMode(int mode);
  // Shows the entry's dates, times and memo.
  void Show(const CTamrelEntry& entry);
  // Shows a date (and times) handed in by the host for a new entry.
  void Preset(const CPIMTime& start, bool startTime, const CPIMTime& end, bool endTime);
  // What the store reads.
  CEntryInput Read() const;
  bool IsPeriod() const { return m_period; }
  QPlainTextEdit* Memo() const { return m_memo; }
  void SetMemoText(const QString& text);
  QString MemoText() const;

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

  bool m_period;
  int m_hourMode = 24;
  bool m_showing = false;
  QLineEdit* m_startDate = nullptr;
  QLineEdit* m_endDate = nullptr;
  CPairFields m_start, m_end;
  QPlainTextEdit* m_memo = nullptr;
  std::function<void(int)> m_edited;
};

// "yyyy/mm/dd" to a date at 00:00; false for anything else.
bool ParseDateText(const QString& text, CPIMTime* day);
QString DateText(const CPIMTime& day);
