/*
 * Holds the fixed tables of the form and the lookups over them. In writing, a kind, a box and an
 * output form lead to a layout number, the layout to a list of field numbers, and each number to
 * its code, type and title. In reading, the way is reversed: codes become field numbers, and the
 * set of numbers tells the record kind. Lookups by number check their range and answer a bad one
 * with null, -1, 0 or an empty value, so callers must test for these. Tables built at run time are
 * made on first use and not changed afterwards.
 */
#include "KcfTables.h"

#include <algorithm>
#include <unordered_map>

#include "CodePage.h"

namespace {

// The raw form of a row. Code and type go on unchanged; the title must pass through Fields()
// before it is written, since the text is CP932.
struct KcfFieldDef {
  const char* code;
  const char* type;
  const char* title;  // UTF-8 here, CP932 once converted
};

// A field's number is its row index, and kLayouts refers to rows by that number, so a row put in
// the middle would shift the meaning of every later number. Codes differ by case: TPID is 90 and
// tPID is 113. Titles are no key, since several repeat, such as those of SCRT and DMY1. The row
// count must match kKcfFieldCount, because a row left out at the end would hold null pointers that
// KcfFindField cannot index.
const KcfFieldDef kFieldsUtf8[kKcfFieldCount] = {
    {"ADR1", "SJIS1", "住所１"},  // 0
    {"ALON", "ALARMSW", "アラーム設定"},  // 1
    {"ALRM", "TIME", "アラーム時刻"},  // 2
    {"ANN1", "TIME", "月日"},  // 3
    {"ANN2", "WEEK", "月週曜"},  // 4
    {"ASCT", "SJIS2", "交際録"},  // 5
    {"BRTH", "TIME", "誕生日"},  // 6
    {"CHK1", "CHKMARK", "暑中見舞い"},  // 7
    {"CHK2", "CHKMARK", "年賀状"},  // 8
    {"CHK3", "CHKMARK", "お中元"},  // 9
    {"CHK4", "CHKMARK", "お歳暮"},  // 10
    {"CLAS", "SJIS1", "ファイル名"},  // 11
    {"CLSC", "SJIS1", "分類コード"},  // 12
    {"TCDY", "TIME", "記入日"},  // 13
    {"FAX1", "SJIS1", "FAX番号１"},  // 14
    {"FNDY", "TIME", "処理日"},  // 15
    {"HTXT", "3TO4", "ﾊｲﾌﾞﾘｯﾄﾞﾃｷｽﾄ"},  // 16
    {"IMG1", "BAHEX2", "ｲﾒｰｼﾞﾃﾞｰﾀ"},  // 17
    {"LTDY", "TIME", "期限日"},  // 18
    {"MARK", "1BHEX2", "チェック"},  // 19
    {"MEM1", "SJIS1", "メモ内容"},  // 20
    {"NAME", "SJIS1", "個人名"},  // 21
    {"NAPR", "SJIS1", "個人名読み"},  // 22
    {"OFCE", "SJIS1", "会社名"},  // 23
    {"OFPR", "SJIS1", "会社名読み"},  // 24
    {"PRF1", "BAHEX2", "印字形式"},  // 25
    {"PRTY", "1BHEX2", "重要度"},  // 26
    {"PSTN", "SJIS1", "役職"},  // 27
    {"RMRK", "SJIS2", "備考"},  // 28
    {"SCRT", "ATTRIB", "シークレット"},  // 29
    {"SCTN", "SJIS1", "所属"},  // 30
    {"TEL1", "SJIS1", "電話１"},  // 31
    {"TIM1", "TIME", "開始時刻"},  // 32
    {"TIM2", "TIME", "終了時刻"},  // 33
    {"ZIPC", "SJIS1", "郵便番号１"},  // 34
    {"ADR2", "SJIS1", "住所２"},  // 35
    {"ADR3", "SJIS1", "住所３"},  // 36
    {"BLD2", "SJIS1", "血液型"},  // 37
    {"CPS1", "SJIS1", "携帯電話番号"},  // 38
    {"DAT1", "TIME", "開始日"},  // 39
    {"DAT2", "TIME", "終了日"},  // 40
    {"DMY1", "ATTRIB", "シークレット"},  // 41
    {"DMY2", "SJIS1", "ファイル名"},  // 42
    {"DMY3", "SJIS1", "メモ内容"},  // 43
    {"DMY4", "BAHEX2", "印字形式"},  // 44
    {"FAX2", "SJIS1", "FAX番号２"},  // 45
    {"FAX3", "SJIS1", "FAX番号３"},  // 46
    {"GRP1", "SJIS1", "グループ１"},  // 47
    {"HOBY", "SJIS1", "趣味"},  // 48
    {"HRSC", "SJIS1", "星座"},  // 49
    {"IDN1", "SJIS1", "ID番号"},  // 50
    {"MTYP", "UNKNOWN", "メモタイプ"},  // 51
    {"PGR1", "SJIS1", "ﾎﾟｹﾍﾞﾙ番号"},  // 52
    {"QMEM", "UNKNOWN", "ｸｲｯｸﾒﾓ"},  // 53
    {"RDB1", "UNKNOWN", "ﾗｼﾞｵﾎﾞﾀﾝ"},  // 54
    {"RDB2", "UNKNOWN", "ﾗｼﾞｵﾎﾞﾀﾝ項目"},  // 55
    {"RFL1", "UNKNOWN", "ﾘﾌｨﾙ形式"},  // 56
    {"RFL2", "UNKNOWN", "ﾘﾌｨﾙ形式"},  // 57
    {"RFL3", "UNKNOWN", "項目詳細"},  // 58
    {"SHT1", "UNKNOWN", "表内容"},  // 59
    {"TEL2", "SJIS1", "電話番号２"},  // 60
    {"TEL3", "SJIS1", "電話番号３"},  // 61
    {"TTL1", "SJIS1", "タイトル"},  // 62
    {"WDT1", "UNKNOWN", "セル幅"},  // 63
    {"ZIP2", "SJIS1", "郵便番号２"},  // 64
    {"ZIP3", "SJIS1", "郵便番号３"},  // 65
    {"PEND", "UNKNOWN", "保留"},  // 66
    {"HOLI", "UNKNOWN", "休日設定"},  // 67
    {"CPS2", "SJIS1", "携帯電話２"},  // 68
    {"PGR2", "SJIS1", "ﾎﾟｹﾍﾞﾙ番号２"},  // 69
    {"RMK2", "SJIS2", "備考２"},  // 70
    {"FRE1", "SJIS1", "フリー１"},  // 71
    {"FRE2", "SJIS1", "フリー２"},  // 72
    {"FRE3", "SJIS1", "フリー３"},  // 73
    {"FRE4", "SJIS1", "フリー４"},  // 74
    {"FRE5", "SJIS1", "フリー５"},  // 75
    {"FRE6", "SJIS1", "フリー６"},  // 76
    {"MAL1", "SJIS1", "メール１"},  // 77
    {"MAL2", "SJIS1", "メール２"},  // 78
    {"CTG1", "UNKNOWN", "カテゴリ１"},  // 79
    {"CTG2", "UNKNOWN", "カテゴリ２"},  // 80
    {"CTG3", "UNKNOWN", "カテゴリ３"},  // 81
    {"ETDY", "TIME", "表示開始日"},  // 82
    {"BMP1", "UNKNOWN", "ﾋﾞｯﾄﾏｯﾌﾟ"},  // 83
    {"CLOR", "UNKNOWN", "色"},  // 84
    {"POSN", "UNKNOWN", "表示位置"},  // 85
    {"DPLN", "UNKNOWN", "詳細プラン"},  // 86
    {"MSTN", "UNKNOWN", "ﾏｲﾙｽﾄｰﾝ"},  // 87
    {"FLNM", "UNKNOWN", "ファイル名"},  // 88
    {"FILE", "UNKNOWN", "ファイル内容"},  // 89
    {"TPID", "IGNORE", "シンクロID"},  // 90
    {"MDTM", "TIME", "ﾃﾞｰﾀ更新日時"},  // 91
    {"MISC", "IGNORE", ""},  // 92
    {"CTGR", "CATEGORY", "ｶﾃｺﾞﾘ"},  // 93
    {"LKIF", "3TO4", "ﾎﾟｽﾄｲｯﾄ情報"},  // 94
    {"CNTC", "1BHEX2", "ｺﾝﾀｸﾄﾃﾞｰﾀ種類"},  // 95
    {"STDY", "TIME", "開始時刻"},  // 96
    {"EDDY", "TIME", "終了時刻"},  // 97
    {"ATSC", "1BHEX2", "ﾃﾞｰﾀ属性"},  // 98
    {"LKDT", "TIME", "リンク日付"},  // 99
    {"IMGF", "3TO4", "GIFﾃﾞｰﾀ"},  // 100
    {"IMJG", "3TO4", "JPEGﾃﾞｰﾀ"},  // 101
    {"TMNL", "3TO4", "サムネイル"},  // 102
    {"SOND", "3TO4", "サウンド"},  // 103
    {"XLIF", "1BHEX2", "表計算データの情報"},  // 104
    {"OXLS", "3TO4", "表計算データ"},  // 105
    {"ORTF", "3TO4", "RTFデータ"},  // 106
    {"IDN2", "SJIS1", "EMAIL2"},  // 107
    {"ADF1", "SJIS1", "フリー１"},  // 108
    {"ADF2", "SJIS1", "フリー２"},  // 109
    {"ADF3", "SJIS1", "フリー３"},  // 110
    {"ADF4", "SJIS1", "フリー４"},  // 111
    {"ADF5", "SJIS1", "フリー５"},  // 112
    {"tPID", "UNKNOWN", "データ番号"},  // 113
    {"SKIX", "UNKNOWN", "貼付ﾃﾞｰﾀ群"},  // 114
    {"DPTM", "TIME", "表示日"},  // 115
};

// The order within a list is the order of the columns in the text. Layout 1, for example, is 29,
// 3, 20: SCRT, ANN1, MEM1. Layout numbers are row indexes used by kBoxes and KcfBoxLayout, so the
// empty row 16 has to stay to keep the later ones in place.
const std::vector<int> kLayouts[kKcfLayoutCount] = {
    {29, 32, 33, 2, 1, 20},  // 0
    {29, 3, 20},  // 1
    {29, 4, 20},  // 2
    {29, 21, 22, 31, 34, 0, 6, 28, 7, 8, 9, 10},  // 3
    {29, 21, 22, 31, 14, 23, 24, 30, 27, 34, 0, 6, 28, 7, 8, 9, 10, 5},  // 4
    {29, 11, 20, 25, 12},  // 5
    {29, 11, 17},  // 6
    {29, 32, 16},  // 7
    {29, 82, 18, 15, 19, 26, 20},  // 8
    {29, 90, 91, 92, 93, 94, 96, 97, 20},  // 9
    {29, 90, 91, 92, 93, 94, 3, 20, 98},  // 10
    {29, 90, 91, 92, 93, 94, 4, 20, 98},  // 11
    {29, 90, 91, 92, 93, 94, 21, 22, 31, 14, 52, 38, 34, 0, 77, 23, 24, 60, 45, 64, 35, 30, 27, 6, 28, 7, 8, 9, 10, 101},  // 12
    {29, 90, 91, 92, 93, 94, 99, 11, 17, 100, 101, 102},  // 13
    {29, 39, 40, 20},  // 14
    {29, 21, 22, 31, 14, 60, 45, 61, 46, 52, 38, 50, 23, 24, 30, 27, 34, 0, 64, 35, 65, 36, 6, 37, 49, 48, 47, 28, 7, 8, 9, 10, 5},  // 15
    {},  // 16: not used
    {29, 13, 19, 15, 84, 32, 33, 20, 66, 2, 1, 113, 114},  // 17
    {29, 13, 19, 15, 84, 96, 97, 20, 66, 2, 1, 113, 114},  // 18
    {29, 13, 19, 15, 67, 3, 20},  // 19
    {29, 13, 19, 15, 67, 4, 20},  // 20
    {29, 13, 19, 15, 21, 22, 23, 24, 30, 27, 31, 60, 61, 14, 45, 38, 68, 52, 69, 34, 0, 28, 64, 35, 70, 7, 8, 9, 10, 6, 77, 78, 71, 72, 73, 74, 75, 76, 101, 113, 114},  // 21
    {29, 13, 19, 15, 25, 20, 17, 16, 83, 11, 113, 114},  // 22
    {29, 13, 19, 15, 18, 82, 20, 26, 113, 114},  // 23
    {29, 13, 19, 15, 20, 32, 33, 85, 84, 86, 87, 113, 114},  // 24
    {29, 13, 19, 15, 88, 89, 113, 115},  // 25
    {29, 90, 91, 92, 93, 94, 99, 104, 11, 105},  // 26
    {29, 90, 91, 92, 93, 94, 99, 11, 106},  // 27
    {29, 21, 22, 23, 24, 30, 27, 60, 61, 68, 69, 31, 38, 52, 45, 14, 64, 35, 70, 34, 0, 28, 110, 109, 108, 111, 112, 6, 107, 50},  // 28
};

// Indexed by record kind, then box; the five numbers are the layouts for output forms 0 to 4. The
// second SCDL box in form 2 uses layout 14, which is SCRT, DAT1, DAT2, MEM1. A file name does not
// identify a box, as the first two NOTE boxes share one. Kinds with fewer than five boxes leave
// zero-filled entries behind.
const KcfBox kBoxes[kKcfKindCount][5] = {
    {{"SCDL", "SCHEDUL1.BOX", {0, 0, 0, 17, 0}}, {"SCDL", "SCHEDUL2.BOX", {0, 9, 14, 18, 14}}},
    {{"ANNV", "ANNIV1.BOX", {1, 10, 1, 19, 1}}, {"ANNV", "ANNIV2.BOX", {2, 11, 2, 20, 2}}},
    {{"ADRS", "ADDRESS1.BOX", {3, 12, 15, 21, 28}}},
    {{"NOTE", "FRNOTE1.BOX", {5, 5, 5, 22, 5}},
     {"NOTE", "FRNOTE1.BOX", {5, 5, 5, 22, 5}},
     {"PANT", "PAINT1.BOX", {6, 13, 6, 22, 6}},
     {"PINK", "INKNOTE1.BOX", {7, 7, 7, 22, 7}},
     {"NOTE", "FRNOTE.BOX", {5, 5, 5, 22, 5}}},
    {{"TODO", "TODO.BOX", {8, 8, 8, 23, 8}}},
    {{"", "", {24, 24, 24, 24, 24}}},
    {{"", "", {25, 25, 25, 25, 25}},
     {"SPSH", "SPSHEET.BOX", {26, 26, 26, 25, 26}},
     {"JWRD", "WORDPRO1.BOX", {27, 27, 27, 25, 27}}},
};
// Must equal the number of boxes filled in for each row above: a count too high would hand out a
// zero-filled box, one too low would hide the last.
const int kBoxCounts[kKcfKindCount] = {2, 2, 1, 5, 1, 1, 3};
const long kKindFolders[kKcfKindCount] = {0x3003, 0x3008, 0x3009, 0x300B, 0x300C, 0x3000, 0x300D};

// The titles are converted once, on the first call, and C++ makes this start-up safe between
// threads. The vector never changes afterwards, so pointers into it stay good until the program
// ends.
const std::vector<KcfField>& Fields() {
  static const std::vector<KcfField> fields = [] {
    std::vector<KcfField> out;
    out.reserve(kKcfFieldCount);
    for (const KcfFieldDef& f : kFieldsUtf8) out.push_back({f.code, f.type, Utf8ToCp932(f.title)});
    return out;
  }();
  return fields;
}

}  // namespace

const KcfField* KcfFieldAt(int field) {
  // Takes in the -1 that KcfFindField gives for an unknown code, so its result can be passed on
  // unchecked.
  if (field < 0 || field >= kKcfFieldCount) return nullptr;
  return &Fields()[static_cast<size_t>(field)];
}

const std::string& KcfFieldCode(int field) {
  // Static, so the reference returned for a bad number does not dangle.
  static const std::string none;
  const KcfField* f = KcfFieldAt(field);
  return f ? f->code : none;
}

// Matches the whole code with its case: "ADR1" gives 0, "adr1" gives -1. The map's keys view the
// string literals of the table, which live as long as the program. It reads the raw table, so a
// lookup does not start the title conversion.
int KcfFindField(std::string_view code) {
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> out;
    for (int i = 0; i < kKcfFieldCount; ++i) out.emplace(kFieldsUtf8[i].code, i);
    return out;
  }();
  auto it = index.find(code);
  return it == index.end() ? -1 : it->second;
}

// An empty list comes back for a number out of range and for layout 16 alike; the caller cannot
// tell them apart.
const std::vector<int>& KcfLayout(int layout) {
  static const std::vector<int> none;
  if (layout < 0 || layout >= kKcfLayoutCount) return none;
  return kLayouts[layout];
}

int KcfBoxCount(int kind) { return kind >= 0 && kind < kKcfKindCount ? kBoxCounts[kind] : 0; }

const KcfBox* KcfBoxAt(int kind, int box) {
  // Covers a bad kind as well: KcfBoxCount gives 0 for it, so no box number passes.
  if (box < 0 || box >= KcfBoxCount(kind)) return nullptr;
  return &kBoxes[kind][box];
}

// Gives -1 for an unknown box or form, which KcfLayout turns into an empty list.
int KcfBoxLayout(int kind, int box, int target, int addressMode) {
  const KcfBox* b = KcfBoxAt(kind, box);
  if (!b || target < 0 || target >= kKcfTargetCount) return -1;
  // In form 0 an address can take layout 4 in place of 3, which adds FAX1, OFCE, OFPR, SCTN, PSTN
  // and ASCT. The other forms ignore addressMode.
  if (kind == KCFKIND_ADDRESS && target == 0 && addressMode == 1) return 4;
  return b->layouts[target];
}

long KcfKindFolder(int kind) { return kind >= 0 && kind < kKcfKindCount ? kKindFolders[kind] : 0; }

// Three answers: 1 for doubled quotes, 0 for single ones, -1 for a name not listed. The name must
// match exactly. The name the line writer puts into its own headers is not listed, so for such a
// text the reader keeps the rule it was started with; that name appears in forms that double
// quotes and in forms that do not.
int KcfSourceDoubleQuotes(std::string_view sourceName) {
  static const struct {
    const char* name;
    int doubled;
  } kSources[] = {{"TQ-41", 1}, {"TQ-630", 1}, {"LX-K710", 1}, {"Korvastelv1.0", 0}, {"Korvastelv1.2", 1}};
  for (const auto& s : kSources)
    if (sourceName == s.name) return s.doubled;
  return -1;
}

BOOL KcfTargetDoublesQuotes(int target) { return target == 1 || target == 3 || target == 4; }

// The first test that holds decides, so the order matters: a list with both NAME and STDY is an
// address. The order of the codes, repeated codes and a -1 make no difference. An empty list, or
// one that meets no test, is a memo.
int KcfKindOfCodes(const std::vector<int>& fields) {
  auto has = [&](int f) { return std::find(fields.begin(), fields.end(), f) != fields.end(); };
  if (has(KCF_OXLS) || has(KCF_ORTF)) return KCFKIND_DOCUMENT;
  if (has(KCF_ANN1) || has(KCF_ANN2)) return KCFKIND_ANNIVERSARY;
  if (has(KCF_NAME)) return KCFKIND_ADDRESS;
  if (has(KCF_STDY) || has(KCF_DAT1)) return KCFKIND_SCHEDULE;
  // TIM1 alone is not enough: layout 7 has it and is a memo, and layout 24 has it and is a plan by
  // DPLN. Neither has ALON.
  if (has(KCF_ALON) && has(KCF_TIM1)) return KCFKIND_SCHEDULE;
  // All three are needed, since MARK also stands in layouts of other kinds, such as 17 and 22.
  if (has(KCF_MARK) && has(KCF_ETDY) && has(KCF_PRTY)) return KCFKIND_ACTION;
  if (has(KCF_DPLN) || has(KCF_MSTN)) return KCFKIND_PLAN;
  if (has(KCF_FILE) || has(KCF_SOND)) return KCFKIND_DOCUMENT;
  return KCFKIND_MEMO;
}

// The first five fields are those of KcfMilestoneFields, but then the lists part: the sixth is
// TIM1 here and LTDY there, so a position must be read with its own list.
const std::vector<int>& KcfDetailPlanFields() {
  static const std::vector<int> fields = {KCF_SCRT, KCF_TCDY, KCF_MARK, KCF_FNDY, KCF_MEM1,
                                          KCF_TIM1, KCF_TIM2, KCF_CLOR, KCF_POSN};
  return fields;
}

const std::vector<int>& KcfMilestoneFields() {
  static const std::vector<int> fields = {KCF_SCRT, KCF_TCDY, KCF_MARK, KCF_FNDY, KCF_MEM1, KCF_LTDY, KCF_CLOR};
  return fields;
}
