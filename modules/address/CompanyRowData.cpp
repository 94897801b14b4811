/*
 * Reads one kana row of companies from the address folder and keeps the dialog's remembered place.
 * KanaRow's bounds narrow the search, RowHolds decides on each record's reading key, and the final
 * sort gives the order FindCompanyJump depends on. Stored settings pass through
 * NormaliseCompanySettings on the way in, so ReadCompanySettings hands out a row from 1 to 12.
 */
#include "CompanyRowData.h"

#include "AddressRules.h"
#include "FilterValue.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ReadingCollation.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {
constexpr const char* kSection = "Address";

// The kept kana of rows 1..12 (the kana after the row's last one).
constexpr const char* kKeptKana[12] = {
    "\x83\x4A", "\x83\x54", "\x83\x5E", "\x83\x69", "\x83\x6E", "\x83\x7D",  // カ サ タ ナ ハ マ
    "\x83\x84", "\x83\x89", "\x83\x8F", "\x83\x9F", "\x82\x9F", "",          // ヤ ラ ワ Α ぁ (他)
};

// Half open: a key equal to lower is in, one equal to upper is out.
bool KeyIn(const std::string& key, const char* lower, const char* upper) {
  return CompareReading(key.c_str(), lower) >= 0 && CompareReading(key.c_str(), upper) < 0;
}

// Row 12 is two separate ranges, the first starting at the empty string so that a company without
// a reading is listed there. Rows count from 1 and KanaRow from 0, so row 1 asks for KanaRow(0).
bool RowHolds(int row, const std::string& key) {
  if (row == 12) {
    return KeyIn(key, "", kOtherRowPass0Upper) || KeyIn(key, kOtherRowPass1Lower, kOtherRowPass1Upper);
  }
  const KanaRowBounds& b = KanaRow(row - 1);
  return KeyIn(key, b.lower, b.upper);
}
}  // namespace

int32_t LoadCompanyRow(CULDAObj& obj, int32_t db, int row, int secretMode, CompanyRow* out,
                       const std::function<bool()>& goOn) {
  *out = CompanyRow{};
  if (row < 1 || row > 12) return KITERR_BADARG;
  CFukuroScope folder(obj, db, FUKURO_ADDRESS);
  if (!folder.IsOpen()) return folder.Status();
  if (const int32_t st = obj.FukuroSeek(db, FUKURO_ADDRESS, 0, 0, nullptr); st != KIT_OK) return st;
  if (row != 12) {
    // Only candidates come back; the key test below decides.
    const KanaRowBounds& b = KanaRow(row - 1);
    // The upper test here is <=, wider than RowHolds, so a reading equal to the upper bound can
    // come back and is dropped below.
    const std::string filter = "((OFCE ACSYString((>= " + QuoteFilterValue(b.lower) + ") && (<= " +
                               QuoteFilterValue(b.upper) + "))))";
    if (const int32_t st = obj.TipSearch(db, FUKURO_ADDRESS, filter.c_str(), 1); st != KIT_OK) return st;
  }
  // Gathered apart from out, which stays empty until the whole read has succeeded.
  CompanyRow row_;
  std::set<std::pair<std::string, std::string>> taken;
  for (;;) {
    int32_t status = KIT_OK;
    bool stopped = false;
    const int32_t id = ReadNextAsking(obj, db, FUKURO_ADDRESS, goOn, &status, &stopped);
    if (stopped) return KITERR_CANCELLED;
    if (status != KIT_OK) return status;
    if (id == 0) break;
    uint16_t kind = 0;
    if (!obj.GetTipFlag(&kind) || kind < TIPFLAG_ADDRESS || kind > TIPFLAG_ADDRESS_LAST) continue;
    if (secretMode == 1) {
      int secret = 0;
      if (obj.GetSecret(&secret) && secret == 1) continue;
    }
    std::string name, reading, tel;
    obj.GetOfficeName(name);
    if (name.empty()) continue;
    obj.GetOfficeNameYomi(reading);
    if (!RowHolds(row, ReadingKey(reading))) continue;
    // The first record read with this name and reading supplies the id and telephone; later ones
    // are dropped, even with another telephone. The same name under another reading is an entry of
    // its own.
    if (!taken.insert({name, reading}).second) continue;
    obj.GetOfficeTel1(tel);
    row_.ids.push_back(static_cast<uint32_t>(id));
    row_.names.push_back(ListCellText(name));
    row_.readings.push_back(ListCellText(reading));
    row_.tel1.push_back(ListCellText(tel));
  }
  // In reading order (then by name and id, so equal readings stay put).
  std::vector<size_t> order(row_.ids.size());
  // Sorting indexes keeps the four parallel vectors in step: readings B, A give the order 1, 0,
  // and each vector is copied in that order.
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = CompareReading(row_.readings[a].c_str(), row_.readings[b].c_str());
    if (c != 0) return c < 0;
    if (row_.names[a] != row_.names[b]) return row_.names[a] < row_.names[b];
    return row_.ids[a] < row_.ids[b];
  });
  for (const size_t i : order) {
    out->ids.push_back(row_.ids[i]);
    out->names.push_back(row_.names[i]);
    out->readings.push_back(row_.readings[i]);
    out->tel1.push_back(row_.tel1[i]);
  }
  out->count = static_cast<int>(out->ids.size());
  return KIT_OK;
}

// The first match from the top is the nearest one only because the row is sorted by the same
// CompareReading.
int FindCompanyJump(const CompanyRow& row, const std::string& kana) {
  if (kana.empty()) return row.count > 0 ? 0 : -1;
  for (int i = 0; i < row.count; ++i) {
    if (CompareReading(row.readings[static_cast<size_t>(i)].c_str(), kana.c_str()) >= 0) return i;
  }
  return -1;
}

int CompanyRowOfReading(const std::string& reading) {
  const std::string key = ReadingKey(reading);
  for (int row = 1; row <= 12; ++row) {
    if (RowHolds(row, key)) return row;
  }
  return 0;
}

// tip is left at 0, so a caller changing rows must carry the chosen company over itself.
CompanySettings CompanyRowSettings(int row) {
  CompanySettings s;
  s.row = row;
  if (row >= 1 && row <= 11) {
    s.lower = KanaRow(row - 1).lower;
    s.upper = KanaRow(row - 1).upper;
  }
  if (row >= 1 && row <= 12) s.kana = kKeptKana[row - 1];
  return s;
}

// One bad value discards the whole set, tip included, rather than mixing row 1's values with
// stored ones.
CompanySettings NormaliseCompanySettings(const CompanySettings& read) {
  // Row 他 has empty bounds and kana of its own; only the other rows need them.
  const bool other = read.row == 12;
  const bool broken = read.row < 1 || read.row > 12 ||
                      (!other && (read.lower.empty() || read.upper.empty() || read.kana.empty()));
  if (!broken) return read;
  CompanySettings d = CompanyRowSettings(1);
  d.tip = 0;
  return d;
}

CompanySettings ReadCompanySettings(CULDAObj& obj, int32_t db) {
  CompanySettings s;
  obj.EstFileReadStr(db, kSection, "CompanyYomiKaishi", "", s.lower);
  obj.EstFileReadStr(db, kSection, "CompanyYomiSyuryou", "", s.upper);
  obj.EstFileReadLong(db, kSection, "CompanyMacro", 0, &s.row);
  obj.EstFileReadLong(db, kSection, "cmpnylstTip", 0, &s.tip);
  obj.EstFileReadStr(db, kSection, "CompanyYomiKana", "", s.kana);
  return NormaliseCompanySettings(s);
}

bool WriteCompanySettings(CULDAObj& obj, int32_t db, const CompanySettings& s) {
  bool ok = obj.EstFileWriteStr(db, kSection, "CompanyYomiKaishi", s.lower);
  // The call stands left of && so that it runs even after an earlier write failed; with ok first,
  // one failure would skip the rest.
  ok = obj.EstFileWriteStr(db, kSection, "CompanyYomiSyuryou", s.upper) && ok;
  ok = obj.EstFileWriteLong(db, kSection, "CompanyMacro", s.row) && ok;
  ok = obj.EstFileWriteLong(db, kSection, "cmpnylstTip", s.tip) && ok;
  ok = obj.EstFileWriteStr(db, kSection, "CompanyYomiKana", s.kana) && ok;
  return ok;
}
