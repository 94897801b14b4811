#pragma once
// The one-day window's frame: its menu, keys and minimum size, built around
// its view.
class CCommandFrame;
class CTolvenView;

// The frame with its view; null when the view could not start.
CCommandFrame* NewOneDayFrame();
CTolvenView* OneDayViewOf(CCommandFrame* frame);
