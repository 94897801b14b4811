#pragma once
// The launcher's frame ("アプリケーションリスト"): menu 128, the accelerators
// F1 and Ctrl+W, placed where the profile says (back on the screen when it
// lies off it), maximised or minimised as it was closed.
class CCommandFrame;
class CMorvitListView;

// The frame with its view, placed and not yet shown; null when the view
// could not start.
CCommandFrame* NewMorvitFrame();
CMorvitListView* MorvitViewOf(CCommandFrame* frame);
