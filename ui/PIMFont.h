#pragma once
// The application's fonts and palette as the modules hold them: a font is a
// thin holder of a QFont; the palette has nothing to realise on today's
// true-colour displays and stays an inert object that callers may select.
#include <QFont>

class CFont {
 public:
  CFont() = default;
  explicit CFont(const QFont& font) : m_font(font) {}
  const QFont& Font() const { return m_font; }
  operator const QFont&() const { return m_font; }

 private:
  QFont m_font;
};

class CPalette {};
