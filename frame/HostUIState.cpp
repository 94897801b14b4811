/*
 * Enables or disables the frame for states 1 and 0.
 */
#include "HostUIState.h"

#include <QWidget>

void FollowHostUIState(QWidget* frame, int32_t state) {
  if (state == 0) frame->setEnabled(false);
  if (state == 1) frame->setEnabled(true);
}
