/*
 * Cuts times down to midnight, so that two times of one day compare equal, and takes the day out
 * of the view's date-change message.
 */
#include "TolvenPaneDay.h"

#include "MsgId.h"
#include "QuenbyApp.h"
#include "WindowMessages.h"


namespace tolven {

CPIMTime DateOnly(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

CPIMTime Today() { return DateOnly(CPIMTime::GetTickCount()); }

CPIMTime StartDay() {
  CPIMTime date;
  if (GetPartsApp()->GetCurrentDate(&date)) return DateOnly(date);
  return Today();
}

bool DateChangeOf(QEvent* event, CPIMTime* day) {
  if (event->type() != CWinMessageEvent::eventType()) return false;
  auto* m = static_cast<CWinMessageEvent*>(event);
  // A zero lParam is refused before the pointer is followed; *day stays untouched when the answer
  // is false.
  if (static_cast<int>(m->message()) != MsgId[4] || m->lParam() == 0) return false;
  *day = DateOnly(*reinterpret_cast<const CPIMTime*>(m->lParam()));
  return true;
}

}  // namespace tolven
