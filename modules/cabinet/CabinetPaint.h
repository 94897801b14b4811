#pragma once
// The cabinet's pictures, painted rather than loaded: sunken frames, the
// shelf board with its hatched band, book spines (with alpha, one set for
// every screen) and the vertical box labels.
#include <QColor>
#include <QRect>

#include <string>

class QPainter;

void DrawSunken(QPainter& p, const QRect& r);
// The board: dark inner area, the band of bandHeight pixels at the bottom
// (from bandTop when >= 0) in mid grey with light diagonal lines.
void DrawBoard(QPainter& p, const QRect& r, int bandTop);
// A spine 94 high at (x, y); width 30 shows the overlapped part, 40 the
// whole spine. accent tints the spine (the system boxes differ by colour).
void DrawSpine(QPainter& p, int x, int y, int width, const QColor& accent);
// The label of a spine: filled pale yellow when selected, white otherwise,
// and the name (CP932) written downwards.
void DrawLabel(QPainter& p, const QRect& label, bool selected, const std::string& name, int cy);
