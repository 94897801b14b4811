#include "MorvitRules.h"

#include "MorvitIds.h"

CFrameRect LauncherFramePlacement(const CFrameRect& stored, const CFrameRect& screen) {
  const bool overlaps = stored.left < stored.right && stored.top < stored.bottom && stored.left < screen.right &&
                        stored.right > screen.left && stored.top < screen.bottom && stored.bottom > screen.top;
  if (overlaps) return stored;
  return {kProfileLeft.defaultValue, kProfileTop.defaultValue, kProfileRight.defaultValue,
          kProfileBottom.defaultValue};
}

std::pair<int, int> ColumnWidthsAtClose(int mode, int nameWidth, int dirWidth, int viewWidth) {
  if (mode == kModeDetails) return {nameWidth, dirWidth};
  return {viewWidth * 2 / 5, viewWidth * 3 / 5};
}

int ViewModeOfStored(int value) { return value >= kModeLargeIcons && value <= kModeDetails ? value : kModeDetails; }

int ViewModeOfCommand(unsigned command) {
  if (command < kCmdLargeIcons || command > kCmdDetails) return 0;
  return static_cast<int>(command - kCmdLargeIcons) + kModeLargeIcons;
}
