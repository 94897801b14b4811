#pragma once
// What the text-fitting functions need of a drawing surface: the width of a
// CP932 text in the surface's logical units, in its current font. A printer,
// an image, a screen or a test's fake can answer it.
#include <string_view>

class CTextMeasure {
 public:
  virtual ~CTextMeasure() = default;
  virtual int GetTextWidth(std::string_view cp932) const = 0;
  // The height of one line of text in the current font.
  virtual int GetTextHeight() const = 0;
};
