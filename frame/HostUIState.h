#pragma once
// The host's modal state reaching a window: 0 while a box or dialog of
// another window is up (the frame takes no input meanwhile), 1 once it has
// ended. Any other state leaves the frame as it is.
#include <cstdint>

class QWidget;

void FollowHostUIState(QWidget* frame, int32_t state);
