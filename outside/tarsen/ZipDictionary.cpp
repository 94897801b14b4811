// The postal-code dictionary file (zipcode.kzd), written by
// tools/make_zipcode_data.py. All integers little-endian, all text CP932.
//
//   header, 72 bytes:
//     0  "KORVZIP\0"
//     8  u32 version (1)
//    12  u32 prefectures, cities, code entries, building groups,
//        town-index entries (= code entries), city-index entries (= cities),
//        pool bytes                                      (7 counts)
//    40  u32 offsets of: prefectures, cities, code entries, building groups,
//        town index, city index, pool, and the file size (8 values)
//   prefecture, 12 bytes: u32 number (1-47), u32 name ref, u32 reading ref
//   city, 16 bytes:       u32 local government code, u32 prefecture index,
//                         u32 name ref, u32 reading ref
//   code entry, 12 bytes: u32 code (seven digits), u16 city index,
//                         u16 flags (1: the town is a note on house numbers),
//                         u32 town ref; sorted by code
//   building group, 12 bytes: as a code entry, with the five-digit code of a
//                         group whose floors the data folds into one building
//   town index: u32 code-entry indexes sorted by (city index, town bytes, code)
//   city index: u32 city indexes sorted by (name bytes, index)
//   pool: strings, each one length byte and its bytes; a ref is a pool offset.
//
// Open reads only a regular file, and only once the header's size field
// agrees with the file's size and that size is one a dictionary can have
// (a folder, a FIFO or a sparse giant is refused before anything is read).
// Every lookup's work is bounded by the file's size: a walk over a table
// goes through each row at most once, and a prefix of the typed text (at
// most kLongestName bytes) is looked for by a binary search, for a city
// among that city's own entries.
// It checks the magic, the version, that the tables lie end to end inside
// the file, and every index and string reference (a string is clamped to the
// pool's end when read), so a lookup never reads outside the bytes. Order
// inside the tables is trusted: a badly sorted file gives wrong answers,
// never a bad read.
#include "ZipDictionary.h"

#include "CodePage.h"
#include "InputFile.h"
#include "ZipText.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr char kMagic[8] = {'K', 'O', 'R', 'V', 'Z', 'I', 'P', '\0'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 72;
constexpr size_t kPrefSize = 12, kCitySize = 16, kEntrySize = 12;
constexpr uint16_t kFlagNote = 1;
constexpr size_t kLongestName = 255;
// The nationwide list makes a file of under 3 MB; many times that is still
// a dictionary, a file beyond it is not one.
constexpr size_t kLargestFile = 64u << 20;

int CompareBytes(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  if (const int c = n ? std::memcmp(a.data(), b.data(), n) : 0) {
    return c;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// What a header of kHeaderSize bytes says of a file of size bytes.
ZipOpenStatus HeaderStatus(const unsigned char* header, uint64_t size) {
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return ZipOpenStatus::Damaged;
  uint32_t version = 0, sizeField = 0;
  std::memcpy(&version, header + 8, 4);
  std::memcpy(&sizeField, header + 68, 4);
  if (version != kVersion) return ZipOpenStatus::WrongVersion;
  if (sizeField != size || size > kLargestFile) return ZipOpenStatus::Damaged;
  return ZipOpenStatus::Ok;
}

// Character boundaries of text, longest first, up to maxBytes.
std::vector<size_t> PrefixLengths(std::string_view text, size_t maxBytes) {
  std::vector<size_t> lengths;
  size_t i = 0;
  while (i < text.size()) {
    i += Cp932CharLength(text, i);
    if (i > maxBytes) {
      break;
    }
    lengths.push_back(i);
  }
  std::reverse(lengths.begin(), lengths.end());
  return lengths;
}
}  // namespace

std::string ZipCandidate::Address() const {
  return note ? prefecture + city : prefecture + city + town;
}

std::string ZipCandidate::CodeString() const {
  return digits == 7 ? FormatZipCode(code) : std::string();
}

CZipDictionary::CZipDictionary() = default;
CZipDictionary::~CZipDictionary() = default;

std::string CZipDictionary::DefaultPath() {
  const QByteArray env = qgetenv("KORVASTEL_ZIPCODE_FILE");
  if (!env.isEmpty()) {
    return env.toStdString();
  }
  const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QDir::currentPath();
  return QDir(dir).absoluteFilePath(QStringLiteral("../share/korvastel/zipcode.kzd"))
      .toStdString();
}

uint32_t CZipDictionary::U32(size_t offset) const {
  uint32_t v;
  std::memcpy(&v, m_bytes.data() + offset, 4);
  return v;  // the file is little-endian, as every machine the suite runs on
}

uint16_t CZipDictionary::U16(size_t offset) const {
  uint16_t v;
  std::memcpy(&v, m_bytes.data() + offset, 2);
  return v;
}

std::string_view CZipDictionary::PoolString(uint32_t ref) const {
  // Open checked ref < pool size; a length byte running past the pool is
  // clamped here, so no string reaches beyond the file.
  const auto* p = reinterpret_cast<const char*>(m_bytes.data() + m_poolOff + ref);
  const size_t room = m_poolSize - ref - 1;
  return {p + 1, std::min<size_t>(static_cast<unsigned char>(p[0]), room)};
}

ZipOpenStatus CZipDictionary::Open(const std::string& path) {
  Close();
  // The name may stand for anything (KORVASTEL_ZIPCODE_FILE is the user's):
  // only a regular file is read, never blocking, and only after its header
  // has said the same size as the file system and the size is one a
  // dictionary can have.
  CInputFile file;
  switch (file.Open(path)) {
    case InputFileStatus::Read: break;
    case InputFileStatus::Missing:
    case InputFileStatus::NotAFile:
    case InputFileStatus::Unreadable: return ZipOpenStatus::Missing;
    case InputFileStatus::TooLarge: return ZipOpenStatus::Damaged;
  }
  unsigned char header[kHeaderSize];
  if (file.Size() < kHeaderSize || !file.ReadAt(0, header, sizeof header)) return ZipOpenStatus::Damaged;
  const ZipOpenStatus said = HeaderStatus(header, file.Size());
  if (said != ZipOpenStatus::Ok) return said;
  std::vector<unsigned char> bytes;
  if (file.ReadAll(kLargestFile, &bytes) != InputFileStatus::Read) return ZipOpenStatus::Damaged;
  return OpenBytes(std::move(bytes));
}

ZipOpenStatus CZipDictionary::OpenBytes(std::vector<unsigned char> bytes) {
  Close();
  if (bytes.size() < kHeaderSize) return ZipOpenStatus::Damaged;
  const ZipOpenStatus said = HeaderStatus(bytes.data(), bytes.size());
  if (said != ZipOpenStatus::Ok) return said;
  m_bytes = std::move(bytes);
  if (!Validate()) {
    Close();
    return ZipOpenStatus::Damaged;
  }
  return ZipOpenStatus::Ok;
}

void CZipDictionary::Close() {
  m_bytes.clear();
  m_bytes.shrink_to_fit();
  m_work = 0;
}

bool CZipDictionary::Validate() {
  m_prefCount = U32(12);
  m_cityCount = U32(16);
  m_codeCount = U32(20);
  m_groupCount = U32(24);
  const uint32_t townCount = U32(28), cityIdxCount = U32(32);
  m_poolSize = U32(36);
  m_prefOff = U32(40);
  m_cityOff = U32(44);
  m_codeOff = U32(48);
  m_groupOff = U32(52);
  m_townOff = U32(56);
  m_cityIdxOff = U32(60);
  m_poolOff = U32(64);
  if (U32(68) != m_bytes.size() || townCount != m_codeCount || cityIdxCount != m_cityCount ||
      m_cityCount > 0xFFFF) {
    return false;
  }
  // The tables lie end to end; 64-bit sums cannot overflow with 32-bit counts.
  const uint64_t expect[] = {
      kHeaderSize,
      m_prefOff + uint64_t{kPrefSize} * m_prefCount,
      m_cityOff + uint64_t{kCitySize} * m_cityCount,
      m_codeOff + uint64_t{kEntrySize} * m_codeCount,
      m_groupOff + uint64_t{kEntrySize} * m_groupCount,
      m_townOff + uint64_t{4} * townCount,
      m_cityIdxOff + uint64_t{4} * cityIdxCount,
      m_poolOff + uint64_t{m_poolSize},
  };
  const uint64_t actual[] = {m_prefOff, m_cityOff, m_codeOff, m_groupOff,
                             m_townOff, m_cityIdxOff, m_poolOff, m_bytes.size()};
  for (size_t i = 0; i < std::size(expect); ++i) {
    if (expect[i] != actual[i]) {
      return false;
    }
  }
  // A string's length byte must lie inside the pool; PoolString clamps its
  // bytes to the pool's end.
  const auto refOk = [this](uint32_t ref) { return ref < m_poolSize; };
  // Every row of every table is looked at once.
  m_work += uint64_t{m_prefCount} + m_cityCount + m_codeCount + m_groupCount + townCount + cityIdxCount;
  for (uint32_t i = 0; i < m_prefCount; ++i) {
    const size_t at = m_prefOff + kPrefSize * i;
    if (!refOk(U32(at + 4)) || !refOk(U32(at + 8))) {
      return false;
    }
  }
  for (uint32_t i = 0; i < m_cityCount; ++i) {
    const size_t at = m_cityOff + kCitySize * i;
    if (U32(at + 4) >= m_prefCount || !refOk(U32(at + 8)) || !refOk(U32(at + 12))) {
      return false;
    }
  }
  // The big tables are checked by their largest value, without a branch a
  // record: opening stays close to the cost of reading the file.
  const unsigned char* const entries = m_bytes.data() + m_codeOff;  // the groups follow the codes
  uint32_t maxCity = 0, maxRef = 0;
  for (uint32_t i = 0; i < m_codeCount + m_groupCount; ++i) {
    uint16_t city;
    uint32_t ref;
    std::memcpy(&city, entries + kEntrySize * i + 4, 2);
    std::memcpy(&ref, entries + kEntrySize * i + 8, 4);
    maxCity = std::max<uint32_t>(maxCity, city);
    maxRef = std::max(maxRef, ref);
  }
  if (m_codeCount + m_groupCount > 0 && (maxCity >= m_cityCount || !refOk(maxRef))) {
    return false;
  }
  const unsigned char* const town = m_bytes.data() + m_townOff;
  uint32_t maxEntry = 0;
  for (uint32_t i = 0; i < townCount; ++i) {
    uint32_t entry;
    std::memcpy(&entry, town + 4 * i, 4);
    maxEntry = std::max(maxEntry, entry);
  }
  if (townCount > 0 && maxEntry >= m_codeCount) {
    return false;
  }
  for (uint32_t i = 0; i < cityIdxCount; ++i) {
    if (U32(m_cityIdxOff + 4 * i) >= m_cityCount) {
      return false;
    }
  }
  return true;
}

ZipCandidate CZipDictionary::Entry(size_t offset, uint32_t code) const {
  ZipCandidate c;
  c.code = code;
  const size_t city = m_cityOff + kCitySize * U16(offset + 4);
  const size_t pref = m_prefOff + kPrefSize * U32(city + 4);
  c.prefecture = PoolString(U32(pref + 4));
  c.city = PoolString(U32(city + 8));
  c.town = PoolString(U32(offset + 8));
  c.note = (U16(offset + 6) & kFlagNote) != 0;
  return c;
}

uint32_t CZipDictionary::CodeAt(size_t index) const {
  return U32(m_codeOff + kEntrySize * index);
}

std::vector<ZipCandidate> CZipDictionary::FindByCode(std::string_view typed, size_t limit) const {
  std::vector<ZipCandidate> out;
  const std::string digits = ParseZipDigits(typed);
  if (!IsOpen() || digits.empty() || limit == 0) {
    return out;
  }
  const uint32_t value = static_cast<uint32_t>(std::stoul(digits));
  uint32_t scale = 1;
  for (size_t i = digits.size(); i < 7; ++i) {
    scale *= 10;
  }
  const uint32_t low = value * scale, high = (value + 1) * scale;  // [low, high)

  // Binary search over the sorted code entries.
  size_t lo = 0, hi = m_codeCount;
  while (lo < hi) {
    ++m_work;
    const size_t mid = lo + (hi - lo) / 2;
    if (CodeAt(mid) < low) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (size_t i = lo; i < m_codeCount && out.size() < limit; ++i) {
    ++m_work;
    const uint32_t code = CodeAt(i);
    if (code >= high) {
      break;
    }
    out.push_back(Entry(m_codeOff + kEntrySize * i, code));
  }

  // Building groups: a seven-digit code inside a group answers the building
  // when no entry of its own exists; shorter codes list the groups under them.
  if (digits.size() < 7 || out.empty()) {
    const uint32_t groupLow = digits.size() == 7 ? value / 100 : low / 100;
    const uint32_t groupHigh = digits.size() == 7 ? value / 100 + 1 : high / 100;
    for (uint32_t g = 0; g < m_groupCount; ++g) {  // about a hundred groups
      ++m_work;
      const size_t at = m_groupOff + kEntrySize * g;
      const uint32_t zip5 = U32(at);
      if (zip5 < groupLow || zip5 >= groupHigh) {
        continue;
      }
      ZipCandidate c = Entry(at, digits.size() == 7 ? value : zip5);
      c.digits = digits.size() == 7 ? 7 : 5;
      c.buildingGroup = true;
      out.push_back(std::move(c));
    }
    std::stable_sort(out.begin(), out.end(), [this](const ZipCandidate& a, const ZipCandidate& b) {
      ++m_work;
      return (a.digits == 7 ? a.code : a.code * 100) < (b.digits == 7 ? b.code : b.code * 100);
    });
    if (out.size() > limit) {
      out.resize(limit);
    }
  }
  for (auto& c : out) {
    c.unique = out.size() == 1;
  }
  return out;
}

int CZipDictionary::CompareTown(uint32_t entryIndex, uint32_t city, std::string_view town) const {
  ++m_work;
  const size_t at = m_codeOff + kEntrySize * entryIndex;
  const uint32_t entryCity = U16(at + 4);
  if (entryCity != city) {
    return entryCity < city ? -1 : 1;
  }
  return CompareBytes(PoolString(U32(at + 8)), town);
}

void CZipDictionary::AddTownMatches(uint32_t city, std::string_view rest,
                                    std::vector<ZipCandidate>& out) const {
  // The first index position not before key, among positions [lo, hi).
  const auto firstNotBefore = [this](size_t lo, size_t hi, const auto& before) {
    while (lo < hi) {
      ++m_work;
      const size_t mid = lo + (hi - lo) / 2;
      if (before(U32(m_townOff + 4 * mid))) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  };
  const auto cityOf = [this](uint32_t entry) { return U16(m_codeOff + kEntrySize * entry + 4); };
  // The city's entries lie together in the town index: found once, each
  // prefix of the rest is looked for among them alone.
  const size_t first = firstNotBefore(0, m_codeCount, [&](uint32_t e) { return cityOf(e) < city; });
  const size_t last = firstNotBefore(first, m_codeCount, [&](uint32_t e) { return cityOf(e) <= city; });
  std::vector<size_t> lengths = PrefixLengths(rest, kLongestName);
  m_work += lengths.size();
  lengths.push_back(0);  // no listed town: the rest of the city
  for (const size_t len : lengths) {
    const std::string_view town = rest.substr(0, len);
    const size_t lo =
        firstNotBefore(first, last, [&](uint32_t e) { return CompareTown(e, city, town) < 0; });
    bool found = false;
    for (size_t i = lo; i < last; ++i) {
      const uint32_t entry = U32(m_townOff + 4 * i);
      if (CompareTown(entry, city, town) != 0) {
        break;
      }
      const size_t at = m_codeOff + kEntrySize * entry;
      if ((U16(at + 6) & kFlagNote) != 0) {
        continue;  // a note is not a town a person types
      }
      ZipCandidate c = Entry(at, U32(at));
      c.level = len == 0 ? ZipMatchLevel::CityOnly : ZipMatchLevel::Town;
      out.push_back(std::move(c));
      found = true;
    }
    if (found) {
      return;
    }
  }
}

std::vector<ZipCandidate> CZipDictionary::FindByAddress(std::string_view typed) const {
  std::vector<ZipCandidate> out;
  if (!IsOpen()) {
    return out;
  }
  const std::string text = NormalizeAddress(typed);
  std::string_view rest = text;

  // An optional prefecture in front (no prefecture name is a prefix of another).
  int64_t pref = -1;
  for (uint32_t p = 0; p < m_prefCount; ++p) {
    ++m_work;
    const std::string_view name = PoolString(U32(m_prefOff + kPrefSize * p + 4));
    if (!name.empty() && rest.substr(0, name.size()) == name) {
      pref = p;
      rest.remove_prefix(name.size());
      break;
    }
  }

  // The longest city name in front of the rest; the same name may stand in
  // several prefectures when none was written.
  const std::vector<size_t> cityLengths = PrefixLengths(rest, kLongestName);
  m_work += cityLengths.size();
  for (const size_t len : cityLengths) {
    const std::string_view name = rest.substr(0, len);
    const auto cityName = [this](uint32_t i) {
      return PoolString(U32(m_cityOff + kCitySize * U32(m_cityIdxOff + 4 * i) + 8));
    };
    uint32_t lo = 0, hi = m_cityCount;
    while (lo < hi) {
      ++m_work;
      const uint32_t mid = lo + (hi - lo) / 2;
      if (CompareBytes(cityName(mid), name) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    for (uint32_t i = lo; i < m_cityCount && cityName(i) == name; ++i) {
      ++m_work;
      const uint32_t city = U32(m_cityIdxOff + 4 * i);
      if (pref >= 0 && U32(m_cityOff + kCitySize * city + 4) != pref) {
        continue;
      }
      AddTownMatches(city, rest.substr(len), out);
    }
    if (!out.empty()) {
      break;
    }
  }
  for (auto& c : out) {
    c.unique = out.size() == 1;
  }
  return out;
}
