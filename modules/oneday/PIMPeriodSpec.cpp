/*
 * Fills, paints and answers clicks for one row of the period strip. Setup copies what the row
 * needs from the entry, so later painting and hit testing work from the row's own members. Both
 * take their icon offset from Shift, so a double click is judged against the layout that was
 * painted. The record kind decides the text colour, whether the row opens, and whether a drop
 * reaches the base class.
 */
#include "PIMPeriodSpec.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "PIMDC.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "ScheduleEntry.h"
#include "TipFlag.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

using namespace tolven;

namespace {

QFont RowFont() { return GetPartsApp()->GetAppFont(1)->Font(); }

}  // namespace

CPIMPeriodSpec::CPIMPeriodSpec(QWidget* parent, ITolvenRowHost* host) : CTolvenEntryRow(host, 0x3004, parent) {}

void CPIMPeriodSpec::Setup(int index, const CScheduleEntry& entry) {
  m_entryIndex = index;
  m_recordId = entry.tipID;
  m_kind = entry.tipFlag;
  m_pending = entry.pending;
  m_text = PeriodRowText(entry.memo);
  m_textColor = PeriodTextColor(m_kind, GetPartsApp()->GetAppColor(1));
  SetLinks(entry.linkTips);
  update();
}

void CPIMPeriodSpec::Clear() {
  CTolvenEntryRow::Clear();
  m_text.clear();
  m_kind = 0;
  m_pending = 0;
}

int32_t CPIMPeriodSpec::OnDragOver(CPIMDropData*, uint32_t, QPoint, uint32_t) {
  return m_kind == TIPFLAG_PERIODSCHEDULE ? -1 : static_cast<int32_t>(DROPEFFECT_NONE);
}

// For other kinds the drop ends here with m_lAccept zeroed, before the base class handles it.
int32_t CPIMPeriodSpec::OnDropOperation(CPIMDropData& data) {
  if (m_kind != TIPFLAG_PERIODSCHEDULE) {
    data.m_lAccept = 0;
    return 0;
  }
  return CTolvenEntryRow::OnDropOperation(data);
}

std::string CPIMPeriodSpec::LineText() const { return PeriodLineText(m_text, m_pending != 0); }

// Measures LineText rather than m_text, in the font used for painting, so the pending prefix
// counts too.
CPeriodIconShift CPIMPeriodSpec::Shift() const {
  QFontMetrics fm(RowFont());
  return PeriodIconShift(static_cast<int>(m_slots.size()), fm.horizontalAdvance(FromCp932(LineText())), 0, width());
}

void CPIMPeriodSpec::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Base));
  if (m_recordId == 0) return;
  p.setFont(RowFont());
  const CPeriodIconShift shift = Shift();
  p.setPen(ToQColor(m_textColor));
  // A QRect built from two points includes its right edge: with textRight at 100 the text may
  // reach pixel 99.
  p.drawText(QRect(QPoint(2, 0), QPoint(shift.textRight - 1, r.bottom())),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromCp932(LineText()));
  const int n = static_cast<int>(m_slots.size());
  CPIMDC dc(&p);
  for (const CIconDraw& d : IconDraws(n, shift.shift)) {
    // Icon positions count from the row's right edge, which is why the double click subtracts
    // width() before its hit test.
    const QPoint at(width() + PeriodIconLeft(n, d.place), 1);
    if (d.slot < 0) {
      dc.DrawIcon(at, kMoreMarkKind);
      break;
    }
    const CLinkIcon& icon = m_slots[static_cast<size_t>(d.slot)];
    if (!icon.path.empty())
      dc.DrawIcon(at, icon.path);
    else
      dc.DrawIcon(at, icon.kind);
  }
  p.setPen(QColor(255, 0, 0));
  p.drawLine(0, r.bottom(), r.right(), r.bottom());
}

void CPIMPeriodSpec::mouseDoubleClickEvent(QMouseEvent* event) {
  // Holidays and anniversaries open nothing.
  if (event->button() != Qt::LeftButton || m_recordId == 0 || m_kind != TIPFLAG_PERIODSCHEDULE) return;
  const QPoint at = event->position().toPoint();
  const int slot = SlotAt(static_cast<int>(m_slots.size()), Shift().shift, at.x() - width(), at.y(), false);
  // A negative slot, or one beyond the link ids, opens the row's own record.
  OpenRecord(slot >= 0 && static_cast<size_t>(slot) < m_linkIds.size() ? static_cast<int32_t>(m_linkIds[static_cast<size_t>(slot)])
                                                                       : m_recordId);
}
