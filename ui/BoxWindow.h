#pragma once
// The message box as the suite shows it: as wide as its longest line needs,
// up to the screen it stands on; a line longer than the screen allows is
// broken as BoxTextLines breaks it. A box that asks about a field stands
// beside that field, where the user still sees what is to be corrected,
// instead of over it.
#include <QMessageBox>
#include <QPointer>

class CBoxWindow : public QMessageBox {
 public:
  CBoxWindow(QWidget* owner, const QWidget* field);
  // The text (plain, with its own line breaks), laid out for the screen
  // the box will stand on; after the icon and the buttons are set.
  void SetBoxText(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The box's size from its lines: the base class would wrap them again
  // at a width of its own.
  void FitToLines();

  QPointer<const QWidget> m_field;
};
