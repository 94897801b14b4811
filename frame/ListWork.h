#pragma once
// Work over many records of a record list window, on the window's thread,
// behind the suite's wait box over the window (WorkSteps.h): a whole
// selection's copies, check marks or board references, and the records of
// the list's folder read for a send, an export or a delete. The record
// list windows do it alike, here: the wait cursor, the box from the work's
// first step past its moment, saying what is being done and how far it has
// come, and its 中止, which the work hears at its next step (RecordSteps.h)
// and which leaves the records as they were: a copy, a board or a check
// command lands whole or not at all, and a read sends, exports or deletes
// nothing.
#include "RecordSteps.h"

#include <functional>

class QWidget;

enum class EListWork { kCopy, kBoard, kCheckOn, kCheckOff, kRead };

// The box's line for what.
const char* ListWorkLine(EListWork what);

// Runs work over window's records behind its box; work's answer (false too
// when stopped; *stopped, when given, tells a stop).
bool RunListWork(QWidget* window, EListWork what, const std::function<bool(const RecordSteps& steps)>& work,
                 bool* stopped = nullptr);
