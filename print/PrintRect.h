#pragma once
// A rectangle by its four edges, as the page layouts compute them: in whole
// millimetres for the design rectangle, in 0.01 mm (y negative downward) for
// what is drawn. Edges are exclusive in no sense: right - left is the width.
struct CPrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const CPrintRect&) const = default;
};
