#pragma once
// A fuzz target's checked-in inputs, for the tests that replay them through
// the target's own feed: its seeds and its mended findings (each a file of
// a folder; a README.md there says what the folder is and is no input).
#include "TestBytes.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvtest {

// (file name, bytes) of each input of folder, in name order; none when the
// folder is missing.
inline std::vector<std::pair<std::string, std::string>> FuzzInputs(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> inputs;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() == ".md") continue;
    inputs.emplace_back(it->path().filename().string(), testbytes::ReadBytes(it->path().string()));
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace korvtest
