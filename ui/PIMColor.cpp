/*
 * Fills a combo box with colour swatches, each holding its COLORREF as item data, and keeps the
 * colour in force in m_color, which a user's choice or SetColor changes; the closing text item
 * carries no colour, so searches and choices stop short of it.
 */
#include "PIMColor.h"

#include "ColorRef.h"

#include <QPixmap>

namespace {
// The sixteen colours of the classic palette.
constexpr COLORREF kColours[] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
constexpr int kColorRole = Qt::UserRole + 1;
}  // namespace

CPIMColor::CPIMColor(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(40, 12));
  for (COLORREF c : kColours) AddSwatch(count(), c);
  addItem(QString::fromUtf8("その他の色..."));
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < count() - 1) m_color = itemData(index, kColorRole).toUInt();
  });
  SetColor(RGB(0, 0, 0));
}

void CPIMColor::AddSwatch(int at, COLORREF color) {
  QPixmap swatch(iconSize());
  swatch.fill(ToQColor(color));
  insertItem(at, QIcon(swatch), QString());
  setItemData(at, static_cast<uint>(color), kColorRole);
}

int CPIMColor::IndexOf(COLORREF color) const {
  for (int i = 0; i < count() - 1; ++i)
    if (itemData(i, kColorRole).toUInt() == color) return i;
  return -1;
}

void CPIMColor::SetColor(COLORREF color) {
  int index = IndexOf(color);
  if (index < 0 && count() > 0) {
    // With the sixteen starting colours the text item is at 16: the new swatch takes 16 and pushes
    // it to 17.
    index = count() - 1;  // before the last item
    AddSwatch(index, color);
  }
  // activated reports only a user's choice, so setCurrentIndex below would not set this.
  m_color = color;
  setCurrentIndex(index);
}
