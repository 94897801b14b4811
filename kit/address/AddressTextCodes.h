#pragma once
// The organizer's own two-byte character codes and the Shift-JIS text each
// stands for. Kept apart from the conversion so that the tables stay plain
// constant data.
#include <string_view>

namespace AddressText {

// The replacement text of the two-byte code (lead byte << 8 | second byte),
// or an empty view when the code is not an organizer code and is copied as it
// is.
std::string_view OrganizerCodeText(unsigned code);

}  // namespace AddressText
