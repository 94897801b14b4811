#pragma once
// The colour table that every module shares: 256 palette entries, each the
// key under which a user's colour is looked up and its default colour
// (red in the low byte; -1 = no default). Entry n is palette index n.
#include "WinTypes.h"

#include <cstdint>
#include <functional>

struct PALCOLORENTRY {
  const char* key;
  int32_t color;
};

constexpr int kPalColorCount = 256;
extern const PALCOLORENTRY palColorTable[kPalColorCount];

// Only these entries are ever taken from the profile.
constexpr int kPalProfileFirst = 10;
constexpr int kPalProfileLast = 245;

// Reads a number from the profile: (section, key, default) -> the value, or
// the default when the profile has none.
using ProfileIntReader = std::function<int32_t(const char* section, const char* key, int32_t def)>;

// Sets the entries 10 to 245 that have a default from section "Main" of the
// profile (the default where the profile has no value); every other entry of
// palette stays as it was. Gives the number of entries set.
int BuildPalette(const ProfileIntReader& readProfile, COLORREF palette[kPalColorCount]);
