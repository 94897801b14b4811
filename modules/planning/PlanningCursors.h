#pragma once
// The planning panes' own cursors by number: 132 zoom, 133 grip, 134 grip
// held, 144 pan at rest, 145 to 152 pan in one direction. Each has its
// hot spot at its centre.
#include <QCursor>

// The arrow cursor for a number the module does not have.
QCursor PlanningCursor(int number);
// Whether the module carries that cursor.
bool HasPlanningCursor(int number);
