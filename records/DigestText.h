#pragma once
// The one-line digest of a record that the day caches hand out: leading
// white space removed, an empty text as one blank, cut before its first line
// feed, at most 128 bytes (127 when byte 127 starts a two-byte character),
// and a line feed appended. At most 129 bytes, always ending in "\n".
#include <string>
#include <string_view>

std::string MakeDigestText(std::string_view text);
