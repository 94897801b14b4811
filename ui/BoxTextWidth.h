#pragma once
// A box whose line grows as its work goes on (a count of records read,
// removed or converted) widens to show the line whole. The box's own
// minimum width, which leaves its title room in the title bar, keeps its
// layout from widening it by itself: the end of a long count was cut off.
class QWidget;

// Raises box's minimum width to what its layout needs now, when that is
// more; a shown box grows with it.
void WidenToShowText(QWidget* box);
