#pragma once
// The memo module's two frames: menus, tool bars, accelerators and
// minimum sizes, each built around its view.
#include <QSize>

class CCommandFrame;
class CMemoListView;
class CMemoView;

// The memo frame with its view; null when the view could not start.
CCommandFrame* NewMemoFrame();
// The list frame with its view; null when the view could not start.
CCommandFrame* NewMemoListFrame();

CMemoView* MemoViewOf(CCommandFrame* frame);
CMemoListView* MemoListViewOf(CCommandFrame* frame);

// The memo frame's minimum: 395 x 344, or 424 high when a 9-point
// character is taller than 12 pixels at the given logical DPI.
QSize MemoFrameMinimum(double logicalDpiY);
