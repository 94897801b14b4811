/*
 * Decides which export ways a caller window is offered and builds the Japanese texts that go with
 * them, as CP932 bytes. The way list starts with the two ways for a chosen record kind; ways for
 * the caller's own records follow when ids were passed and the caller's kind is known here. The
 * remaining functions word a refusal, name what is exported or look a record kind up in one shared
 * table, so that its text and its folder cannot drift apart. Nothing here keeps state or touches a
 * widget.
 */
#include "ExportWays.h"

#include <cstdio>

#include "CodePage.h"
#include "CsvRecordKind.h"

namespace {


struct SCallerPrefix {
  int kind;
  const char* prefix;
};

// One-record windows: the caller's one record.
const SCallerPrefix kOneRecord[] = {{7, "ｽｹｼﾞｭｰﾙ"}, {9, "ｱｸｼｮﾝﾘｽﾄ"}, {11, "ｱﾄﾞﾚｽ"}, {13, "ﾒﾓ"}, {17, "ﾌﾟﾗﾝ"}};
// List windows and the board and box list: the selected or all records.
const SCallerPrefix kList[] = {{8, "ｽｹｼﾞｭｰﾙﾘｽﾄ"}, {10, "ｱｸｼｮﾝﾘｽﾄ(ﾘｽﾄ)"}, {12, "ｱﾄﾞﾚｽ帳(ﾘｽﾄ)"},
                               {14, "ﾒﾓﾘｽﾄ"},      {18, "ﾌﾟﾗﾝﾘｽﾄ"},      {3, "情報ﾎﾞｰﾄﾞ"},
                               {16, "ﾌｧｲﾙﾎﾞｯｸｽﾘｽﾄ"}};

// Null means the kind is not in this table; BuildExportWayList relies on that to go on from the
// one-record table to the list table.
const char* FindPrefix(const SCallerPrefix* table, size_t n, int kind) {
  for (size_t i = 0; i < n; ++i)
    if (table[i].kind == kind) return table[i].prefix;
  return nullptr;
}

struct SAttribute {
  const char* text;
  uint32_t folder;
};
// Indexed by record kind, 0 to 9, so the order is fixed. Folder 0 stands for a kind that has no
// folder to count.
const SAttribute kAttributes[] = {
    {"１日スケジュール", 0x3005}, {"期間スケジュール", 0x3004}, {"メモ", 0x300B},
    {"アクションリスト", 0x300C}, {"アドレス帳", 0x3009},       {"プラン", 0x3000},
    {"１日単位スケジュール", 0},  {"週間単位スケジュール", 0},  {"月間単位スケジュール", 0},
    {"記念日", 0}};

}  // namespace

SExportWayList BuildExportWayList(int callerKind, bool hasSelection, int scope, bool plainHolds) {
  SExportWayList list;
  list.entries.push_back({Sj("指定するﾃﾞｰﾀを CSV 形式に変換"), 1});
  list.entries.push_back({Sj("指定するﾃﾞｰﾀを Korvastel CSV 形式に変換"), 2});
  if (hasSelection) {
    if (const char* prefix = FindPrefix(kOneRecord, std::size(kOneRecord), callerKind)) {
      // Kind 17 gets the suite way alone, so its list has three entries where the other one-record
      // windows have four.
      if (callerKind != 17) list.entries.push_back({Sj(prefix) + Sj("1件ﾃﾞｰﾀを CSV 形式に変換"), 3});
      list.entries.push_back({Sj(prefix) + Sj("1件ﾃﾞｰﾀを Korvastel CSV 形式に変換"), 4});
    } else if (const char* listPrefix = FindPrefix(kList, std::size(kList), callerKind)) {
      const bool selected = scope == 1;
      const std::string plainTail = Sj(selected ? "選択ﾃﾞｰﾀを CSV 形式に変換" : "全ﾃﾞｰﾀを CSV 形式に変換");
      const std::string suiteTail =
          Sj(selected ? "選択ﾃﾞｰﾀを Korvastel CSV 形式に変換" : "全ﾃﾞｰﾀを Korvastel CSV 形式に変換");
      // Plan lists have no plain form; the schedule list, the board and the
      // box list mix record kinds, and hold kinds that have no plain line,
      // while one plain CSV file holds one kind that it has a line for.
      bool plain = callerKind != 18;
      // With mixed kinds, caller 8 is left with way 4 only, while caller 12 gets way 3 whatever
      // plainHolds says.
      if (callerKind == 8 || callerKind == 3 || callerKind == 16) plain = plainHolds;
      if (plain) list.entries.push_back({Sj(listPrefix) + plainTail, 3});
      list.entries.push_back({Sj(listPrefix) + suiteTail, 4});
    } else if (callerKind == 21) {
      list.entries.push_back(
          {Sj(scope == 1 ? "書類ﾘｽﾄ選択ﾃﾞｰﾀを Korvastel CSV 形式に変換" : "書類ﾘｽﾄ全ﾃﾞｰﾀを Korvastel CSV 形式に変換"), 4});
    }
  }
  const bool callerWindow = callerKind == 3 || (callerKind >= 7 && callerKind <= 14) || callerKind == 16 ||
                            callerKind == 17 || callerKind == 18 || callerKind == 21;
  // Index 2 is the first entry for the caller's own records: way 3, or way 4 where no plain way
  // was added. A caller window that passed no ids has just the two general entries and stays at
  // -1; other callers start on the first entry.
  if (!callerWindow)
    list.preselected = 0;
  else if (list.entries.size() > 2)
    list.preselected = 2;
  return list;
}

std::string GetPlainWayRefusal(CSelectionKindCheck::EState state, uint16_t kind) {
  using EState = CSelectionKindCheck::EState;
  switch (state) {
    // Empty here means not known yet, so an empty text proves that the plain way holds only once
    // the reading has ended.
    case EState::Reading: return {};
    case EState::Mixed:
      return Sj("選択されたﾃﾞｰﾀの中に属性が異なるﾃﾞｰﾀが含まれています。\nCSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。");
    case EState::Unreadable:
      return Sj("選択されたﾃﾞｰﾀを読み込むことができませんでした。\nCSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。");
    case EState::OneKind: break;
  }
  // No ids have no kind to refuse.
  if (kind == 0 || CsvKindOfRecordType(kind) >= 0) return {};
  return Sj("選択されたﾃﾞｰﾀは CSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換できない属性のﾃﾞｰﾀです。\nKorvastel CSV 形式に変換してください。");
}

std::string GetExportAttributeText(int attribute) {
  if (attribute < 0 || attribute >= static_cast<int>(std::size(kAttributes))) return {};
  return Sj(kAttributes[attribute].text);
}

uint32_t GetExportAttributeFolder(int attribute) {
  if (attribute < 0 || attribute >= static_cast<int>(std::size(kAttributes))) return 0;
  return kAttributes[attribute].folder;
}

std::string GetExportAttributeName(int way, int attribute, int dataKind, int selectionCount, int scope) {
  if (way == 3 || way == 4) {
    char count[32];
    std::snprintf(count, sizeof count, "%d", selectionCount);
    // Way 3 with 12 records and scope 1 gives 選択データ（12件）. A scope other than 2 counts as selected.
    return Sj(scope == 2 ? "全データ（" : "選択データ（") + count + Sj("件）");
  }
  if (way != 1 && way != 2) return {};
  if (attribute >= 0 && attribute <= 5) return GetExportAttributeText(attribute);
  // Attribute 6 with dataKind 2 gives １日単位スケジュール（期間スケジュールのみ）; a dataKind other than 1 or 2 means
  // both.
  if (attribute >= 6 && attribute <= 8) {
    const char* kind = dataKind == 1   ? "（１日スケジュールのみ）"
                       : dataKind == 2 ? "（期間スケジュールのみ）"
                                       : "（１日／期間両方）";
    return GetExportAttributeText(attribute) + Sj(kind);
  }
  if (attribute == 9)
    return Sj(dataKind == 1   ? "記念日データ（月日設定のみ）"
              : dataKind == 2 ? "記念日データ（月／週／曜設定のみ）"
                              : "記念日データ（全記念日データ）");
  return {};
}

std::string BuildEmptyFolderMessage(int way, const std::string& databaseName, const std::string& attributeName) {
  std::string text = Sj("ﾃﾞｰﾀﾍﾞｰｽ ") + databaseName + Sj(" の ") + attributeName +
                     Sj(" にはﾃﾞｰﾀが登録されていません。\n");
  text += Sj(way == 1 ? "このままｴｸｽﾎﾟｰﾄを続けますか？" : "このままｴｸｽﾎﾟｰﾄを実行することはできません。");
  return text;
}
