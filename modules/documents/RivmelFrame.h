#pragma once
// The document list's frame: menu 113, its tool bar and keys, at least
// 363 x 340 pixels.
class CCommandFrame;
class CRivmelView;
class QMenu;

CCommandFrame* NewRivmelFrame();
// The view of a frame NewRivmelFrame made (null for another frame).
CRivmelView* RivmelViewOf(CCommandFrame* frame);
