#pragma once
// The companies of one kana row for the company selection dialog, read from
// the address storage 0x300A, which keeps records in stored order, not by
// company reading: a row is read with a filtered search on its reading
// bounds (row 他, which must include the empty reading, with a plain scan),
// each record still held to the row's own key test, deduplicated by name and
// reading, and sorted in memory by the reading collation.
//
// The filter no index serves: the engine passes every record whose reading
// lies outside the row, the whole folder for a row at a million addresses.
// The read asks goOn as it goes, every few hundred records looked at and at
// each record taken, so that the one who waits can be shown a box and stop.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;

struct CompanyRow {
  int count = 0;
  std::vector<uint32_t> ids;
  std::vector<std::string> names;     // cut to 256 bytes on a character boundary
  std::vector<std::string> readings;
  std::vector<std::string> tel1;
};

// row 1..12. 0, or the status of the open, the search or the read that
// failed, or KITERR_CANCELLED once goOn (when given) said no (the row then
// holds nothing and is to be tried again).
int32_t LoadCompanyRow(CULDAObj& obj, int32_t db, int row, int secretMode, CompanyRow* out,
                       const std::function<bool()>& goOn = {});

// The entry to show at the top for a kana jump: the first whose reading is
// at or after kana; 0 for an empty kana; -1 when none qualifies.
int FindCompanyJump(const CompanyRow& row, const std::string& kana);

// The row (1..12) whose bounds hold a company reading's key; 0 for a reading
// that no row lists (a kanji).
int CompanyRowOfReading(const std::string& reading);

// The dialog's remembered place (section "Address").
struct CompanySettings {
  std::string lower;  // "CompanyYomiKaishi"
  std::string upper;  // "CompanyYomiSyuryou"
  int32_t row = 0;    // "CompanyMacro", 1..12
  int32_t tip = 0;    // "cmpnylstTip"
  std::string kana;   // "CompanyYomiKana"
};
// The bounds and kept kana of a row (1..12) as the dialog stores them.
CompanySettings CompanyRowSettings(int row);
// Settings as read, with the defaults (row あ) put in where a bound or the
// kana is empty or the row is out of range; row 他 keeps its empty bounds.
CompanySettings NormaliseCompanySettings(const CompanySettings& read);
CompanySettings ReadCompanySettings(CULDAObj& obj, int32_t db);
bool WriteCompanySettings(CULDAObj& obj, int32_t db, const CompanySettings& settings);
