/*
 * Shows a pane's numbered boxes through one helper, which holds the host's modal bracket around
 * the call when there is a wrapper and hands back the box's result; only the question passes that
 * result on.
 */
#include "TolvenPaneBox.h"

#include "Ostra.h"
#include "VAVARaraze.h"

#include <optional>

namespace tolven {

namespace {

template <class Show>
int Bracketed(COstra* ostra, QWidget* owner, Show show) {
  // Declared before boxes, so it is destroyed after it: the bracket still stands while the box
  // object goes.
  std::optional<CModalBracket> bracket;
  if (ostra) bracket.emplace(*ostra, owner);
  VAVARaraze boxes(owner);
  return show(boxes);
}

}  // namespace

void PaneStatusBox(COstra* ostra, QWidget* owner, int32_t status, int number) {
  Bracketed(ostra, owner, [&](VAVARaraze& b) { return b.UldaErrMsgDisp(status, number, 0); });
}

void PaneWarnBox(COstra* ostra, QWidget* owner, int number) {
  Bracketed(ostra, owner, [&](VAVARaraze& b) { return b.WarnMessageBox(number); });
}

void PaneErrorBox(COstra* ostra, QWidget* owner, int number) {
  Bracketed(ostra, owner, [&](VAVARaraze& b) { return b.ErrorMessageBox(number); });
}

int PaneQuestion(COstra* ostra, QWidget* owner, int number, UINT type) {
  return Bracketed(ostra, owner, [&](VAVARaraze& b) { return b.WarnMessageBox(number, type); });
}

}  // namespace tolven
