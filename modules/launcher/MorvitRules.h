#pragma once
// What the launcher window decides without a screen: where the frame
// opens, which column widths are kept at closing, the view mode of a
// command, the profile's keys and defaults (section "Application"), and
// what a save tells of changes another suite had made first.
#include "AppEntry.h"

#include <string>
#include <utility>

inline constexpr const char* kProfileSection = "Application";

struct CMorvitProfileKey {
  const char* key;
  int defaultValue;
};
inline constexpr CMorvitProfileKey kProfileViewMode{"ViewMode", 4};
inline constexpr CMorvitProfileKey kProfileSort{"Sort", 1};
inline constexpr CMorvitProfileKey kProfileNameWidth{"NameColumnWidth", 130};
inline constexpr CMorvitProfileKey kProfileDirWidth{"DirColumnWidth", 260};
inline constexpr CMorvitProfileKey kProfileLeft{"Left", 10};
inline constexpr CMorvitProfileKey kProfileTop{"Top", 10};
inline constexpr CMorvitProfileKey kProfileRight{"Right", 400};
inline constexpr CMorvitProfileKey kProfileBottom{"Bottom", 400};
inline constexpr CMorvitProfileKey kProfileZoomed{"IsZoomed", 0};
inline constexpr CMorvitProfileKey kProfileIconic{"IsIconic", 0};

// A rectangle as the profile keeps it: right and bottom just outside.
struct CFrameRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CFrameRect&) const = default;
};

// The stored rectangle, or 10, 10 - 400, 400 when it has no area in common
// with the screen (the union of the screens).
CFrameRect LauncherFramePlacement(const CFrameRect& stored, const CFrameRect& screen);

// The widths kept at closing: the columns' own in details mode, otherwise
// 2/5 and 3/5 of the view's width.
std::pair<int, int> ColumnWidthsAtClose(int mode, int nameWidth, int dirWidth, int viewWidth);

// The mode a stored value or a view command stands for; 0 for neither.
int ViewModeOfStored(int value);  // outside 1-4: details
int ViewModeOfCommand(unsigned command);

// The words (CP932) for the entries whose change a save did not write
// because another suite's launcher had changed them first (its change
// stands and is shown): their names as this window had them, at most ten,
// then how many more.
std::string ChangesNotSavedText(const CAppList& refused);
