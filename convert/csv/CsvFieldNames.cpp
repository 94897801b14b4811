/*
 * Maps field numbers to column names, and record kinds to the field numbers they write. A header
 * line is made by taking the column list of a kind and looking up each number in turn. Both
 * lookups return references to static data, so callers may keep them, and numbers out of range get
 * an empty result.
 */
#include "CsvFieldNames.h"

#include "CodePage.h"

namespace {

// UTF-8 here for readability; converted to CP932 once.
const char* const kNamesUtf8[kCsvFieldCount] = {
    "設定日", "開始時刻", "終了時刻", "内容", "内容（１）", "内容（２）", "内容（３）",
    "チェック日", "アラーム時刻", "シークレット", "バーの色", "保留", "開始日", "終了日",
    "タイトル", "期限日", "重要度", "名前", "名前（１）", "名前（２）", "名前（３）",
    "名前よみ", "会社名", "会社名よみ", "部署", "役職", "（会）ＴＥＬ１", "（会）ＴＥＬ２",
    "（会）ＦＡＸ", "（会）携帯ＴＥＬ", "（会）ポケベル", "（会）Ｅ－Ｍａｉｌ", "（会）郵便番号",
    "（会）住所", "（会）住所（１）", "（会）住所（２）", "（会）住所（３）", "（会）住所（４）",
    "（会）住所（５）", "（会）備考", "（会）備考（１）", "（会）備考（２）", "（会）備考（３）",
    "フリー１", "フリー２", "（個）ＴＥＬ", "（個）ＦＡＸ", "（個）携帯ＴＥＬ", "（個）ポケベル",
    "（個）Ｅ－Ｍａｉｌ", "（個）郵便番号", "（個）住所", "（個）住所（１）", "（個）住所（２）",
    "（個）住所（３）", "（個）住所（４）", "（個）住所（５）", "（個）備考", "（個）備考（１）",
    "（個）備考（２）", "（個）備考（３）", "（個）誕生日", "フリー３", "フリー４", "フリー５",
    "プラン名", "表示位置", "備考",
};

const std::vector<std::string>& Names() {
  // Filled on the first call, in table order, so an index here is the field number.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    out.reserve(kCsvFieldCount);
    for (const char* name : kNamesUtf8) out.push_back(Utf8ToCp932(name));
    return out;
  }();
  return names;
}

// Rows follow CsvKind, and the order within a row is the order in the file: row 2 gives "タイトル",
// "内容", "チェック日", "シークレット". Some fields, such as 4 to 6, have a name but stand in no row.
const std::vector<int> kColumns[kCsvKindCount] = {
    {0, 1, 2, 3, 7, 8, 9, 10, 11},
    {12, 1, 13, 2, 3, 7, 8, 9, 10, 11},
    {14, 3, 7, 9},
    {12, 15, 16, 3, 7, 9},
    {17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 39, 43,
     44, 45, 46, 47, 48, 49, 50, 51, 61, 57, 62, 63, 64, 7, 9},
    {65, 12, 13, 10, 66, 67, 9},
};

}  // namespace

const std::string& CsvFieldName(int field) {
  static const std::string empty;
  // Negative numbers must be caught before the cast to size_t would make them huge.
  if (field < 0 || field >= kCsvFieldCount) return empty;
  return Names()[static_cast<size_t>(field)];
}

const std::vector<int>& CsvKindColumns(int kind) {
  static const std::vector<int> none;
  if (kind < 0 || kind >= kCsvKindCount) return none;
  return kColumns[kind];
}
