// The host's modal state as a window's frame follows it.
#include "HostUIState.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(HostUIState, TheFrameTakesInputOnlyOnceTheOtherBoxHasEnded) {
  const struct {
    bool enabledBefore;
    int32_t state;
    bool enabledAfter;
  } cases[] = {{true, 0, false}, {false, 1, true}, {true, 1, true}, {false, 0, false},
               // A state the host does not send leaves the frame as it was.
               {false, 2, false}, {true, -1, true}};
  for (const auto& c : cases) {
    QWidget frame;
    frame.setEnabled(c.enabledBefore);
    FollowHostUIState(&frame, c.state);
    EXPECT_EQ(frame.isEnabled(), c.enabledAfter) << c.enabledBefore << " " << c.state;
  }
}

}  // namespace
