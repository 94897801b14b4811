/*
 * Edits one entry's dates, times and memo in widgets, and keeps an optional time bar in step with
 * them. Show and Preset fill the fields, Read collects them again, and Edited tells the owner of
 * the user's changes. The days live in m_startValue and m_endValue beside the calendars, since a
 * calendar may be empty while its day is still needed. m_showing is set while the program fills
 * fields, so that this does not pass for an edit. SyncTimeBar pushes the fields to the bar, and
 * picks on the bar come back through event().
 */
#include "TamrelEntryForm.h"

#include "CodePage.h"
#include "TamrelEntryData.h"

#include "ByteLimit.h"
#include "MsgId.h"
#include "MultiLineText.h"
#include "PIMDayScheduleData.h"
#include "PIMPopCal.h"
#include "PIMTimeBarWindow.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

// Takes year/month/day with or without leading zeros, so "2024/5/9" passes and "1900/12/31" fails
// on the year. On false *day is not touched.
bool ParseDateText(const QString& text, CPIMTime* day) {
  const QStringList parts = text.trimmed().split(QLatin1Char('/'));
  if (parts.size() != 3) return false;
  bool ok[3];
  const int y = parts[0].toInt(&ok[0]), m = parts[1].toInt(&ok[1]), d = parts[2].toInt(&ok[2]);
  if (!ok[0] || !ok[1] || !ok[2] || y < 1901 || y > 2099 || !CPIMTime::CheckDate(y, m, d)) return false;
  *day = CPIMTime(y, m, d, 0, 0, 0);
  return true;
}

QString DateText(const CPIMTime& day) {
  return QString::asprintf("%04d/%02d/%02d", day.GetYear(), day.GetMonth(), day.GetDay());
}

// Defined here because deleting the calendars and the day data held by unique_ptr needs their
// complete types.
CTamrelEntryForm::~CTamrelEntryForm() = default;

CTamrelEntryForm::CTamrelEntryForm(bool period, QWidget* parent) : QWidget(parent), m_period(period) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  outer->addLayout(grid, 1);
  grid->setContentsMargins(0, 0, 0, 0);
  // The calendars' boxes are the form's children: a day the calendar
  // refuses is reported to the form.
  const auto makeCalendar = [this](const QString& name, std::unique_ptr<CPIMPopCal>* cal, CPIMTime* value) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    *cal = std::make_unique<CPIMPopCal>();
    (*cal)->Attach(combo);
    CPIMPopCal* picker = cal->get();
    // The picker and value pointers stay good because both belong to the form, which is also the
    // connection's context.
    connect(picker, &CPIMPopCal::selChanged, this, [this, picker, value] { DatePicked(picker, value); });
    return combo;
  };
  QComboBox* startDate = makeCalendar(QStringLiteral("startDate"), &m_startCal, &m_startValue);
  // A one-day form has no m_endCal; the rest of the code tests that pointer before using the end
  // date.
  QComboBox* endDate = period ? makeCalendar(QStringLiteral("endDate"), &m_endCal, &m_endValue) : nullptr;
  m_start = MakePair(QStringLiteral("start"));
  m_end = MakePair(QStringLiteral("end"));
  int row = 0;
  grid->addWidget(new QLabel(period ? QStringLiteral("開始日") : QStringLiteral("日付"), this), row, 0);
  if (period) {
    auto* dates = new QHBoxLayout;
    dates->addWidget(startDate);
    dates->addWidget(new QLabel(QStringLiteral("～"), this));
    dates->addWidget(endDate);
    dates->addStretch(1);
    grid->addLayout(dates, row++, 1, 1, 3);
  } else {
    grid->addWidget(startDate, row++, 1, 1, 3);
  }
  for (const auto& [label, f] : {std::pair{QStringLiteral("開始時間"), m_start}, std::pair{QStringLiteral("終了時間"), m_end}}) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(f.half, row, 1);
    grid->addWidget(f.hour, row, 2);
    grid->addWidget(f.minute, row++, 3);
  }
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("memo"));
  grid->addWidget(m_memo, row, 0, 1, 4);
  connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });
  // Must follow MakePair, since it reads both pairs and sets their AM/PM boxes.
  SetHourMode(24);
  const std::vector<QWidget*> order = FieldsInReadingOrder();
  // Without this, Tab would follow the order of creation, and MakePair creates the AM/PM box after
  // the hour and minute it stands before on screen.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

std::vector<QWidget*> CTamrelEntryForm::FieldsInReadingOrder() const {
  std::vector<QWidget*> order{m_startCal->GetCombo()};
  if (m_endCal) order.push_back(m_endCal->GetCombo());
  for (const CPairFields* f : {&m_start, &m_end}) order.insert(order.end(), {f->half, f->hour, f->minute});
  order.push_back(m_memo);
  return order;
}

// The fields are joined in global coordinates, so the result is a screen rectangle; the memo is
// left out.
QRect CTamrelEntryForm::WhenArea() const {
  QRect area;
  for (QWidget* field : FieldsInReadingOrder())
    if (field != m_memo) area |= QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
  return area;
}

void CTamrelEntryForm::InitCalendars(int32_t db, CULDAObj* obj, const CPIMTime& today) {
  for (CPIMPopCal* cal : {m_startCal.get(), m_endCal.get()})
    if (cal) cal->InitCalendar(db, obj, 1);
  ShowDate(m_startCal.get(), &m_startValue, true, today);
  if (m_endCal) ShowDate(m_endCal.get(), &m_endValue, true, today);
}

void CTamrelEntryForm::ShowDate(CPIMPopCal* cal, CPIMTime* value, bool has, const CPIMTime& date) {
  // The time of day is cut off here because SyncTimeBar adds hours and minutes straight to this
  // value: 2024/05/10 14:30 is held as 2024/05/10 00:00. With no date the old day stays.
  if (has) *value = CPIMTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
  cal->SetDate(has ? *value : CPIMTime(int64_t{0}));
}

// A picked day becomes the form's date; a cleared calendar leaves the date
// as it was (the bar keeps showing it) but holds no date for the store.
void CTamrelEntryForm::DatePicked(CPIMPopCal* cal, CPIMTime* value) {
  CPIMTime picked;
  if (cal->GetDate(picked)) {
    *value = picked;
    cal->SetDate(*value);
  }
  Edited(1);
  // The bar shows the start's day, so a change of the end date needs no new search.
  if (cal == m_startCal.get()) SyncTimeBar(true);
}

void CTamrelEntryForm::RestoreDates() {
  CPIMTime held;
  // A calendar that holds no date is skipped, so one the user cleared is not filled again.
  for (auto [cal, value] : {std::pair{m_startCal.get(), &m_startValue}, std::pair{m_endCal.get(), &m_endValue}})
    if (cal && cal->GetDate(held)) cal->SetDate(*value);
}

// Typing, pasting or dropping past the limit keeps what fits; a memo set
// longer by the program stays as it is but cannot grow.
void CTamrelEntryForm::MemoChanged() {
  // Removing the surplus below fires textChanged again; m_fitting keeps that inner call from
  // fitting a second time.
  if (m_fitting) return;
  const QString now = m_memo->toPlainText();
  if (!m_showing) {
    const CFittedText fitted = FitToCharLimit(m_memoBefore, now, kMemoLimit);
    if (fitted.cut) {
      m_fitting = true;
      QTextCursor cursor(m_memo->document());
      cursor.setPosition(fitted.cursor);
      // The surplus is one run starting at the fitted cursor: with 105 characters typed, 100 kept
      // and the cursor at 40, positions 40 to 45 go. Removing it through a cursor keeps the undo
      // history, which setPlainText would clear.
      cursor.setPosition(fitted.cursor + static_cast<int>(now.size() - fitted.text.size()), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      m_memo->setTextCursor(cursor);
      m_fitting = false;
    }
  }
  // Also updated when the program sets the text, so the next typing is measured against what the
  // field really held.
  m_memoBefore = m_memo->toPlainText();
  Edited(2);
}

// The widgets are children of the form, so the returned struct is only a set of pointers and may
// be copied freely, as the handler below does.
CTamrelEntryForm::CPairFields CTamrelEntryForm::MakePair(const QString& name) {
  CPairFields f;
  f.hour = new QLineEdit(this);
  f.hour->setObjectName(name + QStringLiteral("Hour"));
  f.hour->setMaxLength(2);
  f.minute = new QLineEdit(this);
  f.minute->setObjectName(name + QStringLiteral("Minute"));
  f.minute->setMaxLength(2);
  f.half = new QComboBox(this);
  f.half->setObjectName(name + QStringLiteral("Half"));
  f.half->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
  QLineEdit* minute = f.minute;
  minute->installEventFilter(this);
  // textEdited comes only from the user's typing, not from setText, so filling the hour by program
  // does not move the focus.
  connect(f.hour, &QLineEdit::textEdited, this, [this, minute](const QString& text) {
    if (text.size() == 2) {
      // Leaving the hour may have filled the minute ("00"): the minute
      // typed next replaces it.
      minute->setFocus();
      minute->selectAll();
      // Tells eventFilter that the focus came here by itself; set after setFocus, for the very
      // next key.
      m_advancedTo = minute;
    }
    Edited(1);
  });
  connect(f.minute, &QLineEdit::textEdited, this, [this] { Edited(1); });
  connect(f.half, &QComboBox::activated, this, [this] {
    Edited(1);
    SyncTimeBar(false);
  });
  // Leaving the hour field shows what was understood (" 9" and "00").
  connect(f.hour, &QLineEdit::editingFinished, this, [this, f] {
    // Parsed with "0" as the minute to judge the hour alone. Only an empty minute is then filled
    // in; one already typed leaves both fields as they are.
    const CTimePair p = ParseTimePair(ToCp932(f.hour->text()), "0", m_hourMode, f.half->currentIndex() == 1);
    if (p.valid && f.minute->text().trimmed().isEmpty()) {
      const bool was = m_showing;
      m_showing = true;
      f.minute->setText(QStringLiteral("00"));
      // Formats the number as typed and not p.hour, which counts on the 24-hour day and would turn
      // a 9 with PM into 21.
      f.hour->setText(QString::asprintf("%2d", f.hour->text().trimmed().toInt()));
      m_showing = was;
    }
    SyncTimeBar(true);
  });
  connect(f.minute, &QLineEdit::editingFinished, this, [this] { SyncTimeBar(true); });
  return f;
}

// Kind 1 stands for a date or time, 2 for the memo.
void CTamrelEntryForm::Edited(int kind) {
  if (!m_showing && m_edited) m_edited(kind);
}

void CTamrelEntryForm::SetHourMode(int mode) {
  // The pairs are read under the old mode and shown again under the new.
  const CTimePair s = ReadPair(m_start), e = ReadPair(m_end);
  m_hourMode = mode;
  for (const auto* f : {&m_start, &m_end}) f->half->setEnabled(mode == 12);
  // A pair that cannot be read is not shown again, so half-typed text survives the change of mode.
  if (s.valid) ShowPair(m_start, s.hour, s.minute);
  if (e.valid) ShowPair(m_end, e.hour, e.minute);
  if (mode != 12) {
    m_start.half->setCurrentIndex(-1);
    m_end.half->setCurrentIndex(-1);
  } else {
    // ShowPair has already chosen AM or PM for a valid pair; only a box still without a choice
    // falls back to AM.
    if (m_start.half->currentIndex() < 0) m_start.half->setCurrentIndex(0);
    if (m_end.half->currentIndex() < 0) m_end.half->setCurrentIndex(0);
  }
}

void CTamrelEntryForm::ShowPair(const CPairFields& f, int hour, int minute) {
  std::string h, m;
  bool pm = false;
  ShowTimePair(hour, minute, m_hourMode, &h, &m, &pm);
  // The earlier value is put back instead of false, because Show and Preset call this with
  // m_showing already set and go on filling fields afterwards.
  const bool was = m_showing;
  m_showing = true;
  f.hour->setText(QString::fromStdString(h));
  f.minute->setText(QString::fromStdString(m));
  f.half->setCurrentIndex(m_hourMode == 12 ? (pm ? 1 : 0) : -1);
  m_showing = was;
}

void CTamrelEntryForm::ClearPair(const CPairFields& f) {
  const bool was = m_showing;
  m_showing = true;
  f.hour->clear();
  f.minute->clear();
  f.half->setCurrentIndex(m_hourMode == 12 ? 0 : -1);
  m_showing = was;
}

CTimePair CTamrelEntryForm::ReadPair(const CPairFields& f) const {
  // Outside 12-hour mode the box has index -1, which reads as not PM.
  return ParseTimePair(ToCp932(f.hour->text()), ToCp932(f.minute->text()), m_hourMode, f.half->currentIndex() == 1);
}

void CTamrelEntryForm::Show(const CTamrelEntry& entry) {
  // Covers the memo as well: its textChanged would otherwise cut a long stored memo to the limit
  // and report an edit.
  m_showing = true;
  ShowDate(m_startCal.get(), &m_startValue, entry.hasStart, entry.start);
  if (m_endCal) ShowDate(m_endCal.get(), &m_endValue, entry.hasEnd, entry.end);
  // Kind 2 is a time of day to show; any other kind leaves the time fields empty although start
  // holds some hour.
  if (entry.startKind == 2)
    ShowPair(m_start, entry.start.GetHour(), entry.start.GetMinute());
  else
    ClearPair(m_start);
  if (entry.hasEnd && entry.endKind == 2)
    ShowPair(m_end, entry.end.GetHour(), entry.end.GetMinute());
  else
    ClearPair(m_end);
  m_memo->setPlainText(TypedTextOf(entry.memo));
  // Cleared before the bar is synchronised, which reads the finished fields and needs the new
  // day's records.
  m_showing = false;
  SyncTimeBar(true);
}

void CTamrelEntryForm::Preset(const CPIMTime& start, bool startTime, const CPIMTime& end, bool endTime) {
  m_showing = true;
  ShowDate(m_startCal.get(), &m_startValue, true, start);
  if (m_endCal) ShowDate(m_endCal.get(), &m_endValue, true, end);
  // A time not asked for is left as it stands, where Show would clear it.
  if (startTime) ShowPair(m_start, start.GetHour(), start.GetMinute());
  if (endTime) ShowPair(m_end, end.GetHour(), end.GetMinute());
  m_showing = false;
  SyncTimeBar(false);
}

CEntryInput CTamrelEntryForm::Read() const {
  CEntryInput in;
  in.period = m_period;
  CPIMTime held;
  // The calendar is asked only whether it holds a date; the day itself comes from m_startValue. A
  // cleared calendar thus gives hasStartDate false beside the last known day.
  in.hasStartDate = m_startCal->GetDate(held);
  in.startDate = m_startValue;
  if (m_endCal) {
    in.hasEndDate = m_endCal->GetDate(held);
    in.endDate = m_endValue;
  }
  in.startTime = ReadPair(m_start);
  in.endTime = ReadPair(m_end);
  in.memo = RecordTextOf(m_memo->toPlainText());
  return in;
}

void CTamrelEntryForm::SetMemoText(const QString& text) { m_memo->setPlainText(text); }
QString CTamrelEntryForm::MemoText() const { return m_memo->toPlainText(); }

bool CTamrelEntryForm::AttachTimeBar(int32_t db, CULDAObj* obj, int secretMode) {
  // Only a one-day form gets a bar, and only one; a further call answers false and changes
  // nothing.
  if (m_period || m_bar) return false;
  m_db = db;
  m_day = std::make_unique<CPIMDayScheduleData>();
  m_day->Create(obj);
  m_bar = new CPIMTimeBarWindow(db, obj, secretMode, 8, 20);
  if (!m_bar->Create(this, QRect(0, 30, 30, 122), 2018, WS_VISIBLE | WS_BORDER)) {
    // Back to null, so SyncTimeBar goes on doing nothing and a later attempt is possible.
    delete m_bar;
    m_bar = nullptr;
    return false;
  }
  m_bar->setMinimumWidth(40);
  // The cast holds because the constructor made the outer layout a QHBoxLayout; place 0 puts the
  // bar left of the fields.
  static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_bar);
  SyncTimeBar(true);
  return true;
}

void CTamrelEntryForm::SetCurrentTip(int32_t recordId, uint32_t colour) {
  m_recordId = recordId;
  m_colour = colour;
  SyncTimeBar(false);
}

void CTamrelEntryForm::SyncTimeBar(bool reload) {
  if (!m_bar) return;
  const CPIMTime day = m_startValue;
  // Searching the day's records is needed when the day or the records may have changed; for a
  // changed time alone the data already loaded is used.
  if (reload) {
    m_day->DataInit(m_db, day);
    m_day->SearchCondition(m_db, day);
  }
  m_bar->InitData(day, m_day.get());
  const CTimePair s = ReadPair(m_start), e = ReadPair(m_end);
  // With the day 2024/05/10 and a valid 9:30 this is 2024/05/10 09:30. An invalid pair gives zero,
  // and below a null pointer is passed in its place.
  const CPIMTime start = s.valid ? day + CPIMTimeSpan(0, s.hour, s.minute, 0) : CPIMTime(0);
  const CPIMTime end = e.valid ? day + CPIMTimeSpan(0, e.hour, e.minute, 0) : CPIMTime(0);
  CPIMTime barStart, barEnd;
  const int has = m_bar->GetCurrentTip(&barStart, &barEnd);
  // Bit 1 says the bar has a start, bit 2 an end: 1 is a start alone, 3 both.
  const bool hasStart = (has & 1) != 0, hasEnd = (has & 2) != 0;
  // The bar is set only if it differs from the fields in presence or value, so a pick it already
  // shows is not set again.
  if (hasStart != s.valid || hasEnd != e.valid || (s.valid && !(barStart == start)) || (e.valid && !(barEnd == end)))
    m_bar->SetCurrentTip(m_recordId, s.valid ? &start : nullptr, e.valid ? &end : nullptr, m_colour);
}

// A full hour takes the focus on to its minute by itself; a person used to
// moving there with Tab presses Tab too. That Tab, pressed before anything
// else, is dropped, so the minute typed next lands in the minute and not in
// the following field.
bool CTamrelEntryForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_advancedTo && (e->type() == QEvent::KeyPress || e->type() == QEvent::FocusOut)) {
    const auto* key = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e) : nullptr;
    // Any first key or loss of focus uses up the mark, so a digit or Shift+Tab goes through and a
    // second Tab moves on as usual.
    m_advancedTo = nullptr;
    if (key && key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) return true;
  }
  return QWidget::eventFilter(watched, e);
}

bool CTamrelEntryForm::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (static_cast<int>(m->message()) == MsgId[2]) {
      // A pick on the bar: a range sets both times, a click the start.
      const auto* pick = reinterpret_cast<const TIMEBARPICK*>(m->wParam());
      const LPARAM code = m->lParam();
      // With any other code the fields stay as they are, and the sync below brings the bar back to
      // them.
      if (pick && (code == 0 || code == 0x3004 || code == 0x3005)) {
        const auto show = [this](const CPairFields& f, const CPIMTime* t) {
          if (!t || *t == CPIMTime(0))
            ClearPair(f);
          else
            ShowPair(f, t->GetHour(), t->GetMinute());
        };
        show(m_start, pick->start);
        // Codes 0x3004 and 0x3005 set the start alone and leave the end fields untouched.
        if (code == 0) show(m_end, pick->end);
      }
      SyncTimeBar(false);
      // Reported here because ShowPair and ClearPair fill the fields silently.
      Edited(1);
      m->setResult(0);
      return true;
    }
    // A handler in m_refused takes over the whole answer; without one, RestoreDates puts the last
    // held days back into the calendars.
    if (static_cast<int>(m->message()) == MsgId[26]) {
      // A calendar could not take the day it was given.
      if (m_refused)
        m_refused();
      else
        RestoreDates();
      m->setResult(0);
      return true;
    }
  }
  return QWidget::event(e);
}
