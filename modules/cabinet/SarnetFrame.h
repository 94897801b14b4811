#pragma once
// The cabinet window's frame: menu 107, its accelerators, and the view.
class CCommandFrame;
class CSarnetView;

// A new cabinet frame with its view started, or null when it cannot start.
CCommandFrame* NewSarnetFrame();
// The view of a cabinet frame (null for another frame).
CSarnetView* SarnetViewOf(CCommandFrame* frame);
