#pragma once
// The schedule module's two frames: menus, tool bars, accelerators and
// minimum sizes, each built around its view.
class CCommandFrame;
class CTamrelListView;
class CTamrelView;

// The list frame with its view; null when the view could not start.
CCommandFrame* NewTamrelListFrame();
// The entry frame with its view; null when the view could not start.
CCommandFrame* NewTamrelFrame();

CTamrelListView* ListViewOf(CCommandFrame* frame);
CTamrelView* EntryViewOf(CCommandFrame* frame);
