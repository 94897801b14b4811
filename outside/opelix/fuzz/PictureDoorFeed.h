#pragma once
// What a fuzzer's bytes go through, and the verdict on them.
//
// The bytes go through every way into the door a user's picture takes: a
// thumbnail of 96 x 96 and a whole load (COpelix), the bytes handed over
// by the clipboard (DecodedPicture), and an icon file a list names
// (DecodedIcon, held to an icon's bound). The oracle is the bound, not the
// clock: after each decode the work its decoder counted (PictureWork.h)
// must lie within its budget and one step, the budget within the way's
// bound (a picture's, or an icon's), and what it held within the bound of
// bytes held; and what the heap held while it decoded, seen from outside
// (PictureHeapPeak.h), must lie within what the door counted, so that a
// copy of a picture the door makes without counting it (turned, widened,
// scaled) is a finding too. A decoder that runs away past the bound,
// whatever its bytes, is a finding; so is any fault the sanitizer sees,
// and (under libFuzzer) a run past its time or memory limits.
#include <cstddef>
#include <cstdint>
#include <string>

// Feeds the bytes through every way in, the forecast taken or skipped
// (PictureWork.h: with it skipped, each decoder holds itself to the bound
// by its own count alone). Empty when every decode kept to the bound; else
// what broke, in words.
std::string FeedPictureDoor(const uint8_t* data, size_t size, bool forecastSkipped);
