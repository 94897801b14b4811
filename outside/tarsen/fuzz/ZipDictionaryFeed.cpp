/*
 * Opens the bytes and, if they are taken, measures each lookup by the growth of the dictionary's
 * step counter. Codes go first, and the candidates they give supply the addresses asked next. The
 * first broken bound becomes the verdict and stops further lookups.
 */
#include "ZipDictionaryFeed.h"

#include "ZipDictionary.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A code entry's seven digits as typed: the code table's offset is at 48
// of the header and each entry is 12 bytes (ZipDictionary.cpp).
std::string CodeOfEntry(const uint8_t* data, size_t size, bool lastOne) {
  uint32_t count = 0, offset = 0;
  std::memcpy(&count, data + 20, 4);
  std::memcpy(&offset, data + 48, 4);
  if (count == 0) return {};
  // Widened to 64 bits, since twelve times a large count would wrap in 32 and slip past the size
  // check below.
  const uint64_t at = offset + uint64_t{12} * (lastOne ? count - 1 : 0);
  if (at + 4 > size) return {};
  uint32_t code = 0;
  std::memcpy(&code, data + at, 4);
  // The remainder keeps at most seven digits, so the padding length cannot go negative: 600000
  // becomes "0600000".
  std::string digits = std::to_string(code % 10000000);
  return std::string(7 - digits.size(), '0') + digits;
}

}  // namespace

std::string FeedZipDictionary(const uint8_t* data, size_t size) {
  CZipDictionary dict;
  if (dict.OpenBytes(std::vector<unsigned char>(data, data + size)) != ZipOpenStatus::Ok) return {};
  if (dict.Work() > size / 4) {
    return "the open counted " + std::to_string(dict.Work()) + " rows in a file of " + std::to_string(size) +
           " bytes";
  }
  std::string verdict;
  const auto ask = [&](const std::string& what, const std::function<void()>& lookup) {
    if (!verdict.empty()) return;
    const uint64_t before = dict.Work();
    lookup();
    const uint64_t work = dict.Work() - before;
    // A file of 1000 bytes allows 32 * 1000 + 16384 = 48384 steps.
    if (work > kZipStepsPerByte * size + kZipStepsPerLookup)
      verdict = what + ": counted " + std::to_string(work) + " steps in a file of " + std::to_string(size) + " bytes";
  };
  std::vector<std::string> codes = {"1000001", "100", "10000", "000", "9999999"};
  for (const bool lastOne : {false, true}) {
    const std::string code = CodeOfEntry(data, size, lastOne);
    if (code.empty()) continue;
    codes.push_back(code);
    codes.push_back(code.substr(0, 3));
    codes.push_back(code.substr(0, 5));
  }
  for (const std::string& code : codes) {
    std::vector<ZipCandidate> found;
    ask("the code " + code, [&] { found = dict.FindByCode(code); });
    // Four candidates a code keep one input to at most 11 codes and 176 address lookups.
    for (size_t i = 0; i < found.size() && i < 4; ++i) {
      const ZipCandidate& c = found[i];
      for (const std::string& typed : {c.Address(), c.Address() + "1-2-3", c.city + c.town, c.prefecture + c.city})
        ask("an address of " + code, [&] { dict.FindByAddress(typed); });
    }
  }
  return verdict;
}
