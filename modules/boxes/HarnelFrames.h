#pragma once
// The file-box list's frame: menu, accelerators and minimum size, built
// around its view.
class CCommandFrame;
class CHarnellistView;

// The list frame with its view; null when the view could not start.
CCommandFrame* NewHarnelListFrame();
CHarnellistView* HarnellistViewOf(CCommandFrame* frame);
