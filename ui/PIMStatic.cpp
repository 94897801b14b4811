/*
 * Shows a centred picture and leaves mouse events to the widget beneath.
 */
#include "PIMStatic.h"

CPIMStatic::CPIMStatic(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAlignment(Qt::AlignCenter);
}

void CPIMStatic::SetBitmap(const QPixmap& picture) { setPixmap(picture); }
