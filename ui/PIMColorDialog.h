#pragma once
// CPIMColorDialog: the colour dialog opened from a CPIMColor box, starting
// at the current colour: a grid of basic colours, the red, green and blue
// values, and a sample. DoModal answers IDOK or IDCANCEL; after IDOK,
// GetColor is the chosen colour.
#include "WinTypes.h"

#include <QDialog>

class QFrame;
class QSpinBox;

class CPIMColorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CPIMColorDialog(COLORREF current, QWidget* parent = nullptr);

  int DoModal();
  COLORREF GetColor() const { return m_color; }
  void SetColor(COLORREF color);
  QSpinBox* GetChannel(int i) const { return m_channels[i]; }  // 0 red, 1 green, 2 blue

 private:
  void ShowColor();

  COLORREF m_color;
  QSpinBox* m_channels[3] = {};
  QFrame* m_sample = nullptr;
  bool m_showing = false;
};
