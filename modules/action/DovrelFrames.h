#pragma once
// The action module's two frames: menus, tool bars, accelerators and
// minimum sizes, each built around its view.
class CCommandFrame;
class CDovrelListView;
class CDovrelView;

// The list frame with its view; null when the view could not start.
CCommandFrame* NewActionListFrame();
// The item frame with its view; null when the view could not start.
CCommandFrame* NewActionFrame();

CDovrelListView* ListViewOf(CCommandFrame* frame);
CDovrelView* ItemViewOf(CCommandFrame* frame);
