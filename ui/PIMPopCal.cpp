/*
 * Turns a combo box into a date picker. Attach puts an event filter on the combo, which opens the
 * calendar pop-up on a left press or an opening key. A day chosen there goes to OnPicked and the
 * clear button to OnCleared; both hide the pop-up, and a change of m_date or m_hasDate is followed
 * by ShowText and selChanged. SetDate changes the same state without the signal. The holiday
 * colours are laid anew for the month on show whenever the page or the database changes.
 */
#include "PIMPopCal.h"

#include "CalendarStartDay.h"
#include "CodePage.h"
#include "ColorRef.h"
#include "MsgId.h"
#include "PIMDColor.h"
#include "WindowMessages.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

CPIMPopCal::CPIMPopCal() {
  m_popup = new QFrame(nullptr, Qt::Popup);
  m_popup->setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(m_popup);
  layout->setContentsMargins(2, 2, 2, 2);
  m_calendar = new QCalendarWidget(m_popup);
  // The pages reach a month past each end, so that a day there can be refused.
  m_calendar->setDateRange(QDate(1900, 12, 1), QDate(2100, 1, 31));
  m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  m_calendar->setGridVisible(true);
  FollowStartDayOfWeek(m_calendar);
  layout->addWidget(m_calendar);
  m_clear = new QPushButton(QString::fromUtf8("クリア"), m_popup);
  m_clear->hide();
  layout->addWidget(m_clear);
  // A mouse click arrives as clicked and Enter as activated, so both lead to OnPicked.
  connect(m_calendar, &QCalendarWidget::clicked, this,
          [this](QDate d) { OnPicked(d.year(), d.month(), d.day()); });
  connect(m_calendar, &QCalendarWidget::activated, this,
          [this](QDate d) { OnPicked(d.year(), d.month(), d.day()); });
  connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int y, int m) { ColourMonth(y, m); });
  connect(m_clear, &QPushButton::clicked, this, [this] { OnCleared(); });
}

// Once attached, the pop-up is the combo's child and may have gone with it; the QPointer is then
// null and the delete does nothing.
CPIMPopCal::~CPIMPopCal() { delete m_popup.data(); }

namespace {

// The width of a box that shows the widest date there is ("2000年00月00日(水)"
// written with the font's widest digit and weekday), measured in its own font,
// so the weekday is never cut off.
int DateBoxWidth(const QComboBox* combo) {
  const QFontMetrics fm = combo->fontMetrics();
  QChar digit = QLatin1Char('0');
  for (char c = '1'; c <= '9'; ++c)
    if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(digit)) digit = QLatin1Char(c);
  int weekday = 0;
  // Only the widest weekday counts, and its width is added to the text's below, since the sample's
  // brackets are left empty.
  for (const QChar day : QStringLiteral("日月火水木金土")) weekday = std::max(weekday, fm.horizontalAdvance(day));
  const QString widest = QString(4, digit) + QStringLiteral("年") + QString(2, digit) + QStringLiteral("月") +
                         QString(2, digit) + QStringLiteral("日()");
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = false;
  const QSize text(fm.horizontalAdvance(widest) + weekday, fm.height());
  // The style adds its own frame and arrow to the text's size.
  return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
}

}  // namespace

bool CPIMPopCal::Attach(QComboBox* combo) {
  if (!combo || m_combo) return false;
  m_combo = combo;
  // Still a pop-up window of its own, now owned by the combo's window.
  m_popup->setParent(combo, m_popup->windowFlags());
  combo->setEditable(false);
  combo->setMinimumWidth(DateBoxWidth(combo));
  combo->installEventFilter(this);
  ShowText();
  return true;
}

QComboBox* CPIMPopCal::GetCombo() const { return m_combo; }

void CPIMPopCal::InitCalendar(long db, CULDAObj* obj, int clearButton) {
  m_db = db;
  m_obj = obj;
  if (clearButton >= 0) SetClearBtnState(clearButton);
  // The page on show may have been coloured for another database, or for none, and no page change
  // will come to refresh it.
  ColourMonth(m_calendar->yearShown(), m_calendar->monthShown());
}

void CPIMPopCal::SetClearBtnState(int on) {
  if (m_popup) m_clear->setVisible(on != 0);
}

void CPIMPopCal::SetDate(const CPIMTime& date) {
  m_hasDate = date.GetTime() != 0;
  // Drops the time of day. Without a date m_date keeps its old value, so m_hasDate must be tested
  // before it is read.
  if (m_hasDate) m_date = CPIMTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
  ShowText();
}

BOOL CPIMPopCal::GetDate(CPIMTime& date) const {
  // The caller's date is left untouched here.
  if (!m_hasDate) return FALSE;
  date = m_date;
  return TRUE;
}

bool CPIMPopCal::IsAcceptable(int year, int month, int day) { return CPIMTime::CheckDate(year, month, day); }

void CPIMPopCal::ShowText() {
  if (!m_combo) return;
  m_combo->clear();
  // Without a date the one item is an empty text, so the box still has an item 0 to select.
  m_combo->addItem(m_hasDate ? FromCp932(m_date.Format("%PIMDATE")) : QString());
  m_combo->setCurrentIndex(0);
}

void CPIMPopCal::ShowCalendar() {
  if (!m_combo || !m_popup) return;
  const CPIMTime shown = m_hasDate ? m_date : CPIMTime::GetTickCount();
  const QDate at(shown.GetYear(), shown.GetMonth(), shown.GetDay());
  m_calendar->setSelectedDate(at);
  m_calendar->setCurrentPage(at.year(), at.month());
  // The calendar signals a page change only when the page differs; reopening on the same month
  // needs this call to be coloured.
  ColourMonth(at.year(), at.month());
  // The clear button may have been shown or hidden since the last opening.
  m_popup->adjustSize();
  m_popup->move(m_combo->mapToGlobal(QPoint(0, m_combo->height())));
  m_popup->show();
  m_calendar->setFocus();
}

bool CPIMPopCal::IsCalendarShown() const { return m_popup && m_popup->isVisible(); }

void CPIMPopCal::OnPicked(int year, int month, int day) {
  // Hidden first, so that neither the parent's answer to the message nor a selChanged handler runs
  // with the calendar still up.
  m_popup->hide();
  // A refused day, such as 15 December 1900, leaves the held date and the text as they were and
  // emits no selChanged.
  if (!IsAcceptable(year, month, day)) {
    if (m_combo && m_combo->parentWidget())
      SendMessage(m_combo->parentWidget(), static_cast<UINT>(MsgId[26]), reinterpret_cast<WPARAM>(m_combo.data()), 0);
    return;
  }
  m_date = CPIMTime(year, month, day, 0, 0, 0);
  m_hasDate = true;
  ShowText();
  Q_EMIT selChanged();
}

void CPIMPopCal::OnCleared() {
  m_popup->hide();
  m_hasDate = false;
  ShowText();
  Q_EMIT selChanged();
}

void CPIMPopCal::ColourMonth(int year, int month) {
  if (!m_popup) return;
  m_calendar->setDateTextFormat(QDate(), QTextCharFormat());  // forget the last month's colours
  // Pages outside the accepted years, such as January 2100, stay uncoloured, as does the calendar
  // before a database is bound.
  if (!m_obj || !CPIMTime::CheckDate(year, month, 1)) return;
  CPIMDColor colours;
  const int days = CPIMTime::GetDaysInMonth(year, month);
  for (int d = 1; d <= days; ++d) {
    const COLORREF c = colours.GetDateColor(m_db, m_obj, CPIMTime(year, month, d, 0, 0, 0));
    // Zero means no colour of its own: the day keeps the calendar's default.
    if (!c) continue;
    QTextCharFormat format;
    format.setForeground(ToQColor(c));
    m_calendar->setDateTextFormat(QDate(year, month, d), format);
  }
}

bool CPIMPopCal::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_combo) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_combo->isEnabled()) ShowCalendar();
    // Every press is swallowed, even with another button or on a disabled box, so the combo never
    // opens its own list.
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool open = key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space ||
                      ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_Down);
    if (open) {
      ShowCalendar();
      return true;
    }
    // The arrows would move among the one item; nothing to move to.
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) return true;
  }
  // Other keys, such as Tab, go on to the combo as usual.
  return QObject::eventFilter(watched, event);
}
