#pragma once
// The date dialog's decisions. Typing: control characters pass; digits and
// '/' pass while fewer than 10 characters lie outside the selection; all else
// beeps and is dropped. OK: the text's shape is checked (a beep leaves the
// dialog open with the text as typed), then a year alone or a year and month
// is completed to its first day, and the kit decides whether the completed
// text is a date.
#include <string>

namespace DateEntryRules {

// ch: the typed character (a Unicode code point); outside: the characters of
// the text that are not selected. true when it goes into the edit.
bool KeyPasses(char32_t ch, int outside);

// The text to hand to the kit, or a beep (text then empty).
struct COk {
  bool beep = false;
  std::string text;
};
COk CheckOk(const std::string& text);

}  // namespace DateEntryRules
