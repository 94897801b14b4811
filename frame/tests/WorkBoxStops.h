#pragma once
// The ways a person stops the work behind a box of running work (WorkBox.h):
// its button pressed with the pointer, Esc typed into the box, and the box's
// close from its title bar (the window manager's close). A table for the
// tests that hold a piece of work running and stop it each way.
#include <functional>
#include <vector>

class CWorkBox;
class QAbstractButton;

namespace userway {

struct SWorkBoxStop {
  const char* name;
  // Stops the work of the shown box, whose button is button; a failure is
  // the test's.
  std::function<void(CWorkBox* box, QAbstractButton* button)> stop;
};

const std::vector<SWorkBoxStop>& WorkBoxStops();

}  // namespace userway
