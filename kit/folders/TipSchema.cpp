/*
 * Turns a record kind into the ordered slots a new record of that kind starts with, and a slot
 * into its label and first value. The kind is looked up in kKinds; its slots are those of kCommon,
 * where the row asks for them, followed by the row's own part. CTipFieldTable::LayoutSchema takes
 * the count first, then the definition, label and starting bytes slot by slot. Definitions are
 * static and handed out by pointer, and their addresses are also the keys of the label table.
 */
#include "TipSchema.h"

#include "FieldAttr.h"
#include "LocalClock.h"
#include "TipFlag.h"

#include "CodePage.h"

#include <map>
#include <span>

namespace {

// Leaves the slot without data: LayoutSchema keeps its pointer null and its length 0. Text with ""
// differs, as it stores one NUL byte.
constexpr CTipSlotDef None(const char* code, const char* label, uint32_t attr) {
  return {code, label, attr, TipStart::None, nullptr, 0};
}
// Keeps the text pointer without copying it, so text must be a literal or live as long as the
// tables.
constexpr CTipSlotDef Text(const char* code, const char* label, uint32_t attr, const char* text) {
  return {code, label, attr, TipStart::Text, text, 0};
}
constexpr CTipSlotDef Zeros(const char* code, const char* label, uint32_t attr, uint16_t n) {
  return {code, label, attr, TipStart::Zeros, nullptr, n};
}
// A plain function, because a constant expression may not hold the reinterpret_cast of the label.
// The tables below use the same cast through L, so they may be filled at start-up: another file's
// static initialiser cannot count on them.
CTipSlotDef Kind() {
  return {"TAFL", reinterpret_cast<const char*>(u8"tip種別フラッグ"), FIELDATTR_KIND, TipStart::Kind, nullptr, 0};
}
CTipSlotDef Now() {
  return {"LMTM", reinterpret_cast<const char*>(u8"最終更新日時"), FIELDATTR_DATETIME, TipStart::Now, nullptr, 0};
}
#define L(s) reinterpret_cast<const char*>(u8##s)

// The kind must stay first: LayoutSchema marks slot 0 as the kind and KindOf reads it from there.
// A slot added here moves the slot numbers of every part that follows it.
const CTipSlotDef kCommon[] = {
    Kind(),
    Text("SCRT", L("シークレット"), FIELDATTR_FLAG, "0"),
    None("TCDY", L("記入日"), FIELDATTR_DATETIME),
    Text("MARK", L("チェック"), FIELDATTR_FLAG, "0"),
    Text("FNDY", L("チェック日"), FIELDATTR_DATETIME, "20301231"),
};

// Shared by plans and detail plans. With the 5 common slots it makes 12: MEMO is slot 5 and LMTM
// slot 11.
const CTipSlotDef kPlan[] = {
    Text("MEMO", L("プラン名"), FIELDATTR_TEXT, ""),
    None("TIME", L("期間"), FIELDATTR_PERIOD),
    None("POSN", L("表示位置"), FIELDATTR_NUMBER),
    None("PPLN", L("親プラン"), FIELDATTR_LONG),
    Zeros("CLOR", L("色"), FIELDATTR_COLOR, 4),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Now(),
};

const CTipSlotDef kMilestone[] = {
    Text("MEMO", L("マイルストーン名"), FIELDATTR_TEXT, ""),
    Text("LTDY", L("日時"), FIELDATTR_DATETIME, ""),
    None("PPLN", L("親プラン"), FIELDATTR_LONG),
    Zeros("CLOR", L("色"), FIELDATTR_COLOR, 4),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Now(),
};

const CTipSlotDef kSchedule[] = {
    Text("MEMO", L("内容"), FIELDATTR_TEXT, ""),
    None("TIME", L("開始日時終了日時"), FIELDATTR_PERIOD),
    Text("PEND", L("保留"), FIELDATTR_FLAG, "0"),
    Text("ALON", L("アラーム設定"), FIELDATTR_FLAG, "0"),
    Text("ALRM", L("アラーム時間"), FIELDATTR_DATETIME, ""),
    Zeros("CLOR", L("色"), FIELDATTR_COLOR, 4),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Now(),
};

const CTipSlotDef kHoliday[] = {
    Text("MEMO", L("内容"), FIELDATTR_TEXT, ""),
    Text("HOL1", L("年月日"), FIELDATTR_CODEDDATE, ""),
    Text("HOL2", L("曜日"), FIELDATTR_CODEDDATE, ""),
    Now(),
};

const CTipSlotDef kAnniversary[] = {
    Text("MEMO", L("内容"), FIELDATTR_TEXT, ""),
    Text("ANN1", L("記念日"), FIELDATTR_CODEDDATE, ""),
    Text("ANN2", L("曜日"), FIELDATTR_CODEDDATE, ""),
    None("HOLI", L("休日設定"), FIELDATTR_FLAG),
    Now(),
};

const CTipSlotDef kAction[] = {
    Text("MEMO", L("内容"), FIELDATTR_TEXT, ""),
    Text("LTDY", L("期限"), FIELDATTR_DATETIME, ""),
    None("PRTY", L("重要度"), FIELDATTR_NUMBER),
    Text("ETDY", L("表示開始日"), FIELDATTR_DATETIME, ""),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Now(),
};

// The longest schema: 30 slots here and 5 common ones make 35. The buffer has room for kSlotMax,
// 40, so growth past that needs a bigger buffer too.
const CTipSlotDef kAddress[] = {
    Zeros("NAME", L("名前"), FIELDATTR_TEXTPAIR, 2),
    Zeros("OFCE", L("会社名"), FIELDATTR_TEXTPAIR, 2),
    Text("SCTN", L("部署名"), FIELDATTR_TEXT, ""),
    Text("PSTN", L("役職名"), FIELDATTR_TEXT, ""),
    Text("TEL1", L("電話"), FIELDATTR_TELLIST, ""),
    Text("FAX1", L("ＦＡＸ"), FIELDATTR_TELLIST, ""),
    Text("ZIP2", L("会社郵便番号"), FIELDATTR_TEXT, ""),
    Text("ADR2", L("会社住所"), FIELDATTR_TEXT, ""),
    Text("CRMK", L("会社備考"), FIELDATTR_TEXT, ""),
    Text("ZIPC", L("郵便番号"), FIELDATTR_TEXT, ""),
    Text("ADR1", L("住所"), FIELDATTR_TEXT, ""),
    Text("RMRK", L("備考"), FIELDATTR_TEXT, ""),
    Text("CHK1", L("暑中見舞い"), FIELDATTR_NUMBER, "0"),
    Text("CHK2", L("年賀状"), FIELDATTR_NUMBER, "0"),
    Text("CHK3", L("お中元"), FIELDATTR_NUMBER, "0"),
    Text("CHK4", L("お歳暮"), FIELDATTR_NUMBER, "0"),
    Text("FRE1", L("フリー１"), FIELDATTR_TEXT, ""),
    Text("FRE2", L("フリー２"), FIELDATTR_TEXT, ""),
    Text("FRE3", L("フリー３"), FIELDATTR_TEXT, ""),
    Text("FRE4", L("フリー４"), FIELDATTR_TEXT, ""),
    Text("FRE5", L("フリー５"), FIELDATTR_TEXT, ""),
    Text("FRE6", L("フリー６"), FIELDATTR_TEXT, ""),
    Text("BRTH", L("誕生日"), FIELDATTR_CODEDDATE, ""),
    Text("EMAL", L("電子メール"), FIELDATTR_MAILLIST, ""),
    Text("CTG1", L("カテゴリ１"), FIELDATTR_NUMBER, "00"),
    Text("CTG2", L("カテゴリ２"), FIELDATTR_NUMBER, "00"),
    Text("CTG3", L("カテゴリ３"), FIELDATTR_NUMBER, "00"),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Zeros("IMJG", L("顔写真"), FIELDATTR_BYTES, 1),
    Now(),
};

const CTipSlotDef kMemo[] = {
    Text("MEMO", L("内容"), FIELDATTR_TEXT, ""),
    Text("CLAS", L("ファイル名"), FIELDATTR_TEXT, ""),
    Zeros("PRF1", L("印字形式"), FIELDATTR_PRINTFORM, 1),
    Zeros("IMG1", L("イメージデータ"), FIELDATTR_BYTES, 1),
    Zeros("HTXT", L("ハイブリッドテキスト"), FIELDATTR_BYTES, 1),
    Zeros("WBMP", L("BMPデータ"), FIELDATTR_BYTES, 1),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Now(),
};

const CTipSlotDef kDocument[] = {
    Text("FLNM", L("ファイル名"), FIELDATTR_TEXT, ""),
    Text("MCID", L("マシン名"), FIELDATTR_TEXT, ""),
    Text("FPTH", L("パス名"), FIELDATTR_TEXT, ""),
    Text("APPL", L("作成アプリ名"), FIELDATTR_TEXT, ""),
    Text("FMTM", L("ファイル更新日時"), FIELDATTR_DATETIME, ""),
    Text("DPDY", L("表示日"), FIELDATTR_DATETIME, ""),
    Now(),
};

// The board and preference schemas stand alone, without the common part.
const CTipSlotDef kBoard[] = {
    Kind(),
    Zeros("PBCP", L("カレントページ"), FIELDATTR_LONG, 4),
    Zeros("LIDS", L("リンクデータ"), FIELDATTR_LINKS, 4),
    Now(),
};

const CTipSlotDef kPreference[] = {
    Kind(),
    Text("PFAT", L("種類名"), FIELDATTR_TEXT, ""),
    Zeros("PFDT", L("データ"), FIELDATTR_PREFDATA, 1),
    Now(),
};
#undef L

struct KindSchema {
  uint16_t first, last;  // the kinds that share the schema
  bool withCommon;
  std::span<const CTipSlotDef> part;
};

// Ranges must not overlap, since FindKind takes the first row that fits. Plan (0x101) and detail
// plan (0x103) share a part but need two rows, because milestone (0x102) lies between them.
const KindSchema kKinds[] = {
    {TIPFLAG_PLAN, TIPFLAG_PLAN, true, kPlan},
    {TIPFLAG_MILESTONE, TIPFLAG_MILESTONE, true, kMilestone},
    {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, true, kPlan},
    {TIPFLAG_DAYSCHEDULE, TIPFLAG_PERIODSCHEDULE, true, kSchedule},
    {TIPFLAG_HOLIDAY, TIPFLAG_HOLIDAY, true, kHoliday},
    {TIPFLAG_ANNIVERSARY, TIPFLAG_ANNIVERSARY, true, kAnniversary},
    {TIPFLAG_ACTION, TIPFLAG_ACTION, true, kAction},
    {TIPFLAG_ADDRESS, TIPFLAG_ADDRESS_LAST, true, kAddress},
    {TIPFLAG_MEMO, TIPFLAG_MEMO_LAST, true, kMemo},
    {TIPFLAG_BOARD, TIPFLAG_BOARD, false, kBoard},
    {TIPFLAG_PREFERENCE, TIPFLAG_PREFERENCE, false, kPreference},
    {TIPFLAG_DOCUMENT, TIPFLAG_DOCUMENT, true, kDocument},
};

// Both ends of a range belong to it: 0x403 finds the address row, 0x401 to 0x404, while 0x200
// finds none and gives null.
const KindSchema* FindKind(uint16_t kind) {
  for (const KindSchema& k : kKinds) {
    if (kind >= k.first && kind <= k.last) return &k;
  }
  return nullptr;
}

constexpr int kCommonCount = static_cast<int>(std::size(kCommon));

}  // namespace

int TipSchemaSlotCount(uint16_t kind) {
  const KindSchema* k = FindKind(kind);
  if (!k) return -1;
  return static_cast<int>(k->part.size()) + (k->withCommon ? kCommonCount : 0);
}

// Takes the common slots off before indexing the part. For a plan, slot 4 is kCommon's FNDY, slot
// 5 becomes 0 and gives MEMO, and slot 12 becomes 7, past the part's 7 entries, so null. For a
// board nothing is taken off, and slot 1 is PBCP.
const CTipSlotDef* TipSchemaSlotAt(uint16_t kind, int slot) {
  const KindSchema* k = FindKind(kind);
  if (!k || slot < 0) return nullptr;
  if (k->withCommon) {
    if (slot < kCommonCount) return &kCommon[slot];
    slot -= kCommonCount;
  }
  if (slot >= static_cast<int>(k->part.size())) return nullptr;
  return &k->part[static_cast<size_t>(slot)];
}

// Looks up by the definition's address, so pass the reference TipSchemaSlotAt gave: a copy finds
// nothing and gets the empty label. The returned string lasts until the program's statics are
// destroyed.
const std::string& TipSchemaLabel(const CTipSlotDef& slotDef) {
  // Converted once, on first use; the table is immutable afterwards.
  static const std::map<const CTipSlotDef*, std::string> labels = [] {
    std::map<const CTipSlotDef*, std::string> m;
    auto add = [&m](std::span<const CTipSlotDef> part) {
      for (const CTipSlotDef& s : part) m.emplace(&s, Utf8ToCp932(s.labelUtf8));
    };
    // A new slot table must be added here as well. Without it the layout still succeeds, but its
    // labels come out empty.
    add(kCommon), add(kPlan), add(kMilestone), add(kSchedule), add(kHoliday), add(kAnniversary);
    add(kAction), add(kAddress), add(kMemo), add(kDocument), add(kBoard), add(kPreference);
    return m;
  }();
  static const std::string empty;
  auto it = labels.find(&slotDef);
  return it == labels.end() ? empty : it->second;
}

std::string TipSchemaStartValue(const CTipSlotDef& slotDef, uint16_t kind) {
  switch (slotDef.start) {
    case TipStart::None: return {};
    // Low byte first, as KindOf reads it back: 0x503 gives 03 05. The kind asked for is written,
    // not the first of its range, so kinds that share a schema stay apart. The braces make a
    // string of two characters, not a count and a fill.
    case TipStart::Kind: return std::string{static_cast<char>(kind & 0xFF), static_cast<char>(kind >> 8)};
    // The NUL counts in the slot's length: "0" gives 2 bytes, "20301231" gives 9.
    case TipStart::Text: return std::string(slotDef.text) + '\0';
    case TipStart::Zeros: return std::string(slotDef.zeros, '\0');
    // The NUL is part of the stored value, and the buffer recognises a stamp only at kStampLength,
    // 15 bytes with it.
    case TipStart::Now: return CLocalClock::StampNow() + '\0';
  }
  // Reached only by a start value outside the enumerators; the slot then starts without a value.
  return {};
}
