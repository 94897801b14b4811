#pragma once
// The wait box (CPIMListWaitBox) a test waits behind, found by its title,
// and its 中止 pressed through the window system as a person presses it.
#include <QString>

#include <functional>

class CPIMListWaitBox;

namespace userway {

// The shown wait box titled title, or null.
CPIMListWaitBox* WaitBoxTitled(const QString& title);

struct SWaitBoxStop {
  bool pressed = false;  // the press reached 中止
  QString said;          // the box's text when it was pressed
};

// Once the wait box titled title shows (within ms), presses its 中止 from
// the event loop it waits in; *stop tells what happened and must outlive
// the wait.
void StopWaitBoxWhenShown(const QString& title, SWaitBoxStop* stop, int ms = 30000);
// The same, pressing only once ready() also holds (the peer has reached
// the state the press is to find it in), whatever the machine's speed.
void StopWaitBoxWhenShown(const QString& title, SWaitBoxStop* stop, std::function<bool()> ready, int ms = 30000);

}  // namespace userway
