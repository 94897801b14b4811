#pragma once
// Japanese expectations are written as UTF-8 in the test source and compared
// as the CP932 bytes that the suite produces.
#include <string>
#include <string_view>

#include "CodePage.h"

namespace timetest {

inline std::string J(const char8_t* utf8) {
  return Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(utf8)));
}

}  // namespace timetest
