/*
 * A checkable button whose hover callback looks up the parent when it runs, and sends nothing
 * without one.
 */
#include "APButton.h"

#include "MsgId.h"
#include "PIMHoverWatch.h"
#include "WindowMessages.h"

CAPButton::CAPButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setCheckable(true);
  new CPIMHoverWatch(this, [this] {
    if (parentWidget()) SendMessage(parentWidget(), static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(this));
  });
}
