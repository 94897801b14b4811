#pragma once
// The board's frame (CMainFrame) with its view.
class CCommandFrame;
class CNembraView;

// The frame with its view; null when the view could not start.
CCommandFrame* NewNembraFrame();
CNembraView* BoardViewOf(CCommandFrame* frame);
// The "メニュー" button's pop-up, which holds the frame's menus.
class QMenu;
QMenu* BoardMenuOf(CCommandFrame* frame);
