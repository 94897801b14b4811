#pragma once
// The nationwide postal-code dictionary: codes to addresses and addresses to
// codes, read from the data file converted from the public code list
// (data/README.md). Text in and out is CP932.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ZipOpenStatus { Ok, Missing, Damaged, WrongVersion };

enum class ZipMatchLevel { Town, CityOnly };

struct ZipCandidate {
  uint32_t code = 0;         // seven digits; a building group listed by a shorter code: its five digits
  int digits = 7;            // 7, or 5 for such a group
  std::string prefecture;
  std::string city;
  std::string town;          // empty for the rest of a city
  ZipMatchLevel level = ZipMatchLevel::Town;
  bool unique = false;       // the only candidate the lookup found
  bool buildingGroup = false;
  bool note = false;         // the town entry is a note on house numbers, not a town name

  // Prefecture, city and (unless it is a note) town, as the address field takes them.
  std::string Address() const;
  // "NNN-NNNN"; empty for a group listed by its five digits.
  std::string CodeString() const;
};

class CZipDictionary {
 public:
  CZipDictionary();
  ~CZipDictionary();
  CZipDictionary(const CZipDictionary&) = delete;
  CZipDictionary& operator=(const CZipDictionary&) = delete;

  // The file the program uses: $KORVASTEL_ZIPCODE_FILE when set, else
  // share/korvastel/zipcode.kzd beside the program's folder.
  static std::string DefaultPath();

  ZipOpenStatus Open(const std::string& path);
  // The same checks on a file's bytes already read (the fuzzing feed's way in).
  ZipOpenStatus OpenBytes(std::vector<unsigned char> bytes);
  void Close();
  bool IsOpen() const { return !m_bytes.empty(); }
  size_t FileSize() const { return m_bytes.size(); }

  // The entries of a typed code (ParseZipDigits forms). Seven digits give that
  // code's towns; three or five digits list the codes under them, at most limit.
  std::vector<ZipCandidate> FindByCode(std::string_view typed, size_t limit = 500) const;

  // The entries of a typed address: prefecture (optional), then the longest
  // city name, then the longest town name of that city; without a listed town,
  // the city's own code. House numbers after the town are ignored.
  std::vector<ZipCandidate> FindByAddress(std::string_view typed) const;

  // The steps counted since the file was opened: table rows checked by the
  // open, and the probes, comparisons and entries of every lookup since. A
  // file's bytes decide how far each walk goes, so this is how a test or
  // the fuzzing oracle sees that no file makes the work outgrow its size.
  uint64_t Work() const { return m_work; }

 private:
  struct Layout;
  bool Validate();
  std::string_view PoolString(uint32_t ref) const;
  uint32_t U32(size_t offset) const;
  uint16_t U16(size_t offset) const;
  ZipCandidate Entry(size_t offset, uint32_t code) const;
  uint32_t CodeAt(size_t index) const;
  int CompareTown(uint32_t entryIndex, uint32_t city, std::string_view town) const;
  void AddTownMatches(uint32_t city, std::string_view rest, std::vector<ZipCandidate>& out) const;

  std::vector<unsigned char> m_bytes;
  mutable uint64_t m_work = 0;
  uint32_t m_prefCount = 0, m_cityCount = 0, m_codeCount = 0, m_groupCount = 0;
  size_t m_prefOff = 0, m_cityOff = 0, m_codeOff = 0, m_groupOff = 0, m_townOff = 0,
         m_cityIdxOff = 0, m_poolOff = 0, m_poolSize = 0;
};
