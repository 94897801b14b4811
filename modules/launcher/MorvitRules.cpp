/*
 * Each function computes its answer from its arguments and the constants of the headers alone,
 * keeping no state between calls.
 */
#include "MorvitRules.h"

#include "CodePage.h"
#include "MorvitIds.h"

CFrameRect LauncherFramePlacement(const CFrameRect& stored, const CFrameRect& screen) {
  // The strict comparisons make an empty or inverted rectangle, or one that only touches the
  // screen's edge, fall back to the defaults.
  const bool overlaps = stored.left < stored.right && stored.top < stored.bottom && stored.left < screen.right &&
                        stored.right > screen.left && stored.top < screen.bottom && stored.bottom > screen.top;
  if (overlaps) return stored;
  return {kProfileLeft.defaultValue, kProfileTop.defaultValue, kProfileRight.defaultValue,
          kProfileBottom.defaultValue};
}

std::pair<int, int> ColumnWidthsAtClose(int mode, int nameWidth, int dirWidth, int viewWidth) {
  if (mode == kModeDetails) return {nameWidth, dirWidth};
  // Multiplying first keeps the fraction; each share rounds down, so 501 gives 200 and 300.
  return {viewWidth * 2 / 5, viewWidth * 3 / 5};
}

int ViewModeOfStored(int value) { return value >= kModeLargeIcons && value <= kModeDetails ? value : kModeDetails; }

int ViewModeOfCommand(unsigned command) {
  // The subtraction below needs this range check, and command ids that run in the modes' order.
  if (command < kCmdLargeIcons || command > kCmdDetails) return 0;
  return static_cast<int>(command - kCmdLargeIcons) + kModeLargeIcons;
}

std::string ChangesNotSavedText(const CAppList& refused) {
  constexpr size_t kNamed = 10;
  std::string text = Utf8ToCp932(
      "ほかのランチャーが先に変更していたため、次のアプリケーションへの変更は保存していません。"
      "先に保存された内容を表示します。\n");
  // Names are appended unconverted, so they must already be CP932.
  for (size_t i = 0; i < refused.size() && i < kNamed; ++i) text += "\n" + refused[i].name;
  if (refused.size() > kNamed)
    text += Utf8ToCp932("\nほか " + std::to_string(refused.size() - kNamed) + " 件");
  return text;
}
