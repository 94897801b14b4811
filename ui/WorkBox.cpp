#include "WorkBox.h"

#include <QAbstractButton>
#include <QCloseEvent>

CWorkBox::CWorkBox(QWidget* parent) : QDialog(parent) {}

void CWorkBox::SetWorkButton(QAbstractButton* button) { m_button = button; }

bool CWorkBox::PressIfUsable(QAbstractButton* button) {
  if (!button || !button->isEnabled() || !button->isVisibleTo(button->window())) return false;
  button->click();
  return true;
}

void CWorkBox::EndBox() {
  m_ending = true;
  // A close asked for from inside the box's own close (its button pressed
  // by the window manager's close, and the button ends the box) is not
  // made twice: the box is hidden here, and the outer close then goes
  // through.
  if (isVisible() && (!close() || isVisible())) hide();
  m_ending = false;
}

void CWorkBox::done(int result) {
  if (m_ending) {
    QDialog::done(result);
    return;
  }
  PressIfUsable(m_button);
}

void CWorkBox::closeEvent(QCloseEvent* e) {
  if (m_ending || !isVisible()) {
    e->accept();
    return;
  }
  const QPointer<CWorkBox> self(this);
  PressIfUsable(m_button);
  // The close goes through only where the button itself ended the box.
  e->setAccepted(!self || !isVisible());
}
