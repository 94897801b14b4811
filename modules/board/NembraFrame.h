#pragma once
// The board's frame (CMainFrame) with its view.
class CCommandFrame;
class CNembraView;
class QMenu;

// The frame with its view; null when the view could not start.
CCommandFrame* NewNembraFrame();
CNembraView* BoardViewOf(CCommandFrame* frame);
// The pop-up of the "メニュー" button, which holds the frame's menus.
QMenu* BoardMenuOf(CCommandFrame* frame);
