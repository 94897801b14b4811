#pragma once
// Bytes for the format tests: Shift-JIS text from UTF-8 literals, whole
// files read and written as they stand, and the test folder's data files
// (KORV_TEST_DATA_DIR, set for each test executable).
#include <fstream>
#include <iterator>
#include <string>

#include "CodePage.h"

namespace testbytes {

using ::Sj;

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string DataPath(const std::string& name) { return std::string(KORV_TEST_DATA_DIR) + "/" + name; }

}  // namespace testbytes
