#pragma once
// The design page and its scaling onto paper.
//
// Every page is laid out on a fixed design page (200 x 280 mm portrait, or
// 280 x 200 mm for the date-chart kinds), placed 14 mm inside the page
// set-up margins and scaled uniformly to the room left on the paper. Layouts
// work in 0.01 mm with y negative downward (a point x mm right and y mm down
// is (100x, -100y)) and pass every rectangle and size through the functions
// below. They scale only on the three papers a job accepts.
#include "PrintRect.h"

namespace pagegeo {

inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperA4Small = 10;
inline constexpr int kPaperB5 = 13;
inline constexpr int kRowHeight = 700;  // one list row: 7 mm
inline constexpr int kInsetMM = 14;

bool IsAcceptedPaper(int paper);
bool IsLandscapeKind(int kind);
// Width and height of the design page of a kind, in millimetres.
int DesignWidth(int kind);
int DesignHeight(int kind);

// The design rectangle in whole millimetres from the margins in 0.01 mm.
CPrintRect DesignRect(int kind, int marginLeft, int marginTop);
// The page scale: the smaller of the room across and down over the design
// page's width and height. horzSize and vertSize are the printable area in
// millimetres, the margins in 0.01 mm.
float PageScale(int horzSize, int vertSize, int marginRight, int marginBottom, const CPrintRect& design);

CPrintRect GetA4A5SizeRect(int paper, const CPrintRect& r, float scale, const CPrintRect& design);
int GetA4A5SizeFont(int paper, int size, float scale);
int GetA4A5NumSize(int paper, int size, float scale);

// The page body (the design page less 7 mm on top, 5 mm at the foot and
// 2 mm at the right) and the footer strip, in 0.01 mm.
CPrintRect BodyRect(const CPrintRect& design);
CPrintRect FooterRect(const CPrintRect& design);
// The 7-mm rows that fit the scaled body.
int RowsPerPage(int paper, const CPrintRect& design, float scale);

}  // namespace pagegeo
