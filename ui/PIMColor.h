#pragma once
// CPIMColor: a drop list of colours, each item a swatch; the last item,
// "その他の色...", is where the owner opens CPIMColorDialog. A colour that
// is not among the items is added before that last item when set.
// The owner learns of a choice from the box's activated signal (the
// combo's CBN_SELCHANGE); GetColor then answers the chosen colour, or the
// colour held before when the last item is the one chosen.
#include "WinTypes.h"

#include <QComboBox>

class CPIMColor : public QComboBox {
  Q_OBJECT
 public:
  explicit CPIMColor(QWidget* parent = nullptr);

  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color; }
  // The item that opens the colour dialog is chosen.
  bool IsLastItemChosen() const { return currentIndex() == count() - 1; }
  void SetDlgCtrlID(int id) { m_id = id; }
  int GetDlgCtrlID() const { return m_id; }

 private:
  int IndexOf(COLORREF color) const;
  void AddSwatch(int at, COLORREF color);

  COLORREF m_color = 0;
  int m_id = 0;
};
