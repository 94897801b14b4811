#pragma once
// The day a pane starts on, and the view's date-change message.
#include "PIMTime.h"

class QEvent;

namespace tolven {

// The application's current date at 00:00, today when none is set.
CPIMTime StartDay();
// t at 00:00.
CPIMTime DateOnly(const CPIMTime& t);
// The day a date-change message (MsgId[4], lParam a CPIMTime*) carries;
// false for any other event.
bool DateChangeOf(QEvent* event, CPIMTime* day);
// Today at 00:00.
CPIMTime Today();

}  // namespace tolven
