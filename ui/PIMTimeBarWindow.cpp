/*
 * Paints one day's entries as blocks on an hour scale and turns clicks and drags into times for
 * the parent. The setters store the date, the entries and the current tip and ask for a repaint;
 * paintEvent then has m_layout turn minutes into pixels and entries into blocks. The mouse
 * handlers use the same layout the other way, from a y position to a slot, and the release hands
 * the first and last slot to Pick. Times are minutes since midnight until TimeOf joins them to
 * m_date.
 */
#include "PIMTimeBarWindow.h"

#include "ColorRef.h"
#include "MsgId.h"
#include "PIMDC.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

CPIMTimeBarWindow::CPIMTimeBarWindow(long db, CULDAObj* obj, int secretMode, int firstHour, int lastHour)
    : m_db(db), m_obj(obj), m_secretMode(secretMode) {
  m_layout.SetTimeRange(firstHour, lastHour);
  m_current.startMinute = -1;
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held, which is all a drag needs.
  setMouseTracking(false);
}

CPIMTimeBarWindow::~CPIMTimeBarWindow() = default;

bool CPIMTimeBarWindow::Create(QWidget* parent, const QRect& rect, int id, DWORD style) {
  if (!parent) return false;
  setParent(parent);
  setObjectName(QStringLiteral("CPITimeBarWindow"));
  setGeometry(rect);
  m_layout.SetSize(rect.width(), rect.height());
  m_id = id;
  // This replaces the constructor's policy: without WS_TABSTOP a click still gives the bar the
  // focus, but the Tab key passes it by.
  setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  setVisible(style & WS_VISIBLE);
  return true;
}

void CPIMTimeBarWindow::SetEntries(const CPIMTime& date, std::vector<CTimeBarEntry> entries) {
  m_date = CPIMTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
  m_entries = std::move(entries);
  update();
}

void CPIMTimeBarWindow::SetTimeRange(int firstHour, int lastHour) {
  m_layout.SetTimeRange(firstHour, lastHour);
  update();
}

int CPIMTimeBarWindow::GetCurrentTip(CPIMTime* start, CPIMTime* end) const {
  int present = 0;
  if (start) *start = CPIMTime(int64_t{0});
  if (end) *end = CPIMTime(int64_t{0});
  if (m_hasCurrent && m_current.startMinute >= 0) {
    present |= 1;
    if (start) *start = TimeOf(m_current.startMinute);
  }
  if (m_hasCurrent && m_current.endMinute >= 0) {
    present |= 2;
    if (end) *end = TimeOf(m_current.endMinute);
  }
  return present;
}

void CPIMTimeBarWindow::SetCurrentTip(int32_t tipID, const CPIMTime* start, const CPIMTime* end, COLORREF color) {
  // Only the time of day is kept: 09:30 on any date becomes 570. A null or zero time becomes -1,
  // which GetCurrentTip reports as not set.
  auto minuteOf = [](const CPIMTime* t) { return t && t->GetTime() != 0 ? t->GetHour() * 60 + t->GetMinute() : -1; };
  m_current.tipID = tipID;
  m_current.startMinute = minuteOf(start);
  m_current.endMinute = minuteOf(end);
  m_current.color = color;
  m_hasCurrent = true;
  update();
}

void CPIMTimeBarWindow::SetSecretMode(int secretMode) {
  m_secretMode = secretMode;
  update();
}

void CPIMTimeBarWindow::SetULDADBID(long db, const CPIMTime& date) {
  m_db = db;
  // A zero date changes the database only and keeps the day; the entries held stay until the next
  // SetEntries.
  if (date.GetTime() != 0) m_date = CPIMTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
  update();
}

void CPIMTimeBarWindow::wheelScroll(int delta) {
  if (m_layout.Scroll(-delta / 120)) update();
}

std::vector<CTimeBarBlock> CPIMTimeBarWindow::Blocks() const {
  return m_layout.Blocks(m_entries, m_secretMode, m_hasCurrent ? &m_current : nullptr);
}

CPIMTime CPIMTimeBarWindow::TimeOf(int minute) const {
  return CPIMTime(m_date.GetYear(), m_date.GetMonth(), m_date.GetDay(), minute / 60, minute % 60, 0);
}

void CPIMTimeBarWindow::resizeEvent(QResizeEvent*) { m_layout.SetSize(width(), height()); }

void CPIMTimeBarWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CPIMDC dc(&painter);
  painter.fillRect(rect(), Qt::white);
  painter.fillRect(QRect(0, 0, CTimeBarLayout::kLabelWidth, height()), ToQColor(CPIMDC::FaceColor()));
  QFont font = GetPartsApp()->GetAppFont(5)->Font();
  painter.setFont(font);
  // The last hour is included for its closing line, but it gets no label since the range ends
  // there.
  for (int h = m_layout.FirstHour(); h <= m_layout.LastHour(); ++h) {
    const int y = m_layout.YOfMinute(h * 60);
    dc.Line(0, y, width(), y, CPIMDC::ShadowColor());
    const int half = m_layout.YOfMinute(h * 60 + 30);
    dc.Line(CTimeBarLayout::kLabelWidth, half, width(), half, RGB(224, 224, 224));
    if (h < m_layout.LastHour())
      painter.drawText(QRect(0, y, CTimeBarLayout::kLabelWidth - 1, half - y), Qt::AlignRight | Qt::AlignTop,
                       QString::number(h));
  }
  for (const CTimeBarBlock& b : Blocks()) {
    painter.fillRect(b.rect, ToQColor(b.color));
    painter.setPen(b.current ? Qt::black : ToQColor(CPIMDC::ShadowColor()));
    // With a one-pixel pen drawRect reaches one pixel past the rectangle at the right and bottom;
    // the adjustment keeps the border on the block.
    painter.drawRect(b.rect.adjusted(0, 0, -1, -1));
  }
  if (m_pressSlot >= 0 && m_dragSlot >= 0) {
    const int from = std::min(m_pressSlot, m_dragSlot);
    // A slot is known by its first minute, so its length is added to cover the last slot too.
    // Through min and max an upward drag marks the same range as a downward one.
    const int to = std::max(m_pressSlot, m_dragSlot) + CTimeBarLayout::kSlotMinutes;
    const QRect column = m_layout.EntryColumn();
    const QRect range(column.left(), m_layout.YOfMinute(from), column.width(), m_layout.YOfMinute(to) - m_layout.YOfMinute(from));
    painter.fillRect(range, QColor(0, 0, 128, 64));
  }
}

void CPIMTimeBarWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressSlot = m_layout.SlotAt(event->position().toPoint().y());
  m_dragSlot = m_pressSlot;
  update();
}

void CPIMTimeBarWindow::mouseMoveEvent(QMouseEvent* event) {
  if (m_pressSlot < 0 || !(event->buttons() & Qt::LeftButton)) return;
  // Qt keeps sending moves to the pressed widget after the pointer leaves it, so y is held within
  // the bar.
  const int slot = m_layout.SlotAt(std::clamp(event->position().toPoint().y(), 0, height() - 1));
  if (slot != m_dragSlot) {
    m_dragSlot = slot;
    update();
  }
}

void CPIMTimeBarWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_pressSlot < 0) return;
  const int from = m_pressSlot;
  const int to = m_layout.SlotAt(std::clamp(event->position().toPoint().y(), 0, height() - 1));
  // The drag ends before Pick sends its message, so a repaint during the parent's handling no
  // longer shows the marked range.
  m_pressSlot = m_dragSlot = -1;
  update();
  Pick(from, to);
}

void CPIMTimeBarWindow::Pick(int fromSlot, int toSlot) {
  if (!parentWidget()) return;
  CPIMTime start = TimeOf(std::min(fromSlot, toSlot));
  if (fromSlot == toSlot) {
    TIMEBARPICK pick{&start, nullptr};
    SendMessage(parentWidget(), static_cast<UINT>(MsgId[2]), reinterpret_cast<WPARAM>(&pick), kPickStart);
    return;
  }
  // The range ends with the last slot covered; a range to the day's end
  // ends at 23:59.
  const int endMinute = std::min(std::max(fromSlot, toSlot) + CTimeBarLayout::kSlotMinutes, 24 * 60 - 1);
  // The cap matters when the last slot ends at minute 1440: TimeOf would pass hour 24, while 1439
  // gives hour 23, minute 59.
  CPIMTime end = TimeOf(endMinute);
  TIMEBARPICK pick{&start, &end};
  SendMessage(parentWidget(), static_cast<UINT>(MsgId[2]), reinterpret_cast<WPARAM>(&pick), kPickRange);
}

void CPIMTimeBarWindow::wheelEvent(QWheelEvent* event) {
  wheelScroll(event->angleDelta().y());
  // Accepting the event keeps the wheel from also scrolling a parent widget.
  event->accept();
}
