#pragma once
// True when a text holds at least one Japanese character (U+3000 and up):
// every text the suite shows a person is Japanese.
#include <QString>

namespace hosttest {

inline bool HasJapanese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

}  // namespace hosttest
