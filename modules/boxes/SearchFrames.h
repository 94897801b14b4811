#pragma once
// The search window's frame: its menu, accelerators and fixed size, built
// around its view.
#include <QSize>

class CCommandFrame;
class CSearchView;

// The search frame with its view; null when the view could not start.
CCommandFrame* NewSearchFrame();
CSearchView* SearchViewOf(CCommandFrame* frame);

// The frame's minimum at a logical DPI: 409 x 339 while a 9-point
// character is below 13 pixels (small fonts), else 470 x 420.
QSize SearchFrameMinimum(double logicalDpiY);
