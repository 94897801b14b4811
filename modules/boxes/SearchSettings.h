#pragma once
// What the search window asks for, as one value: the form's state as the
// user left it (CSearchForm, keywords still as typed) and the settings a run
// works from (CSearchSettings, keywords in CP932), with the check that turns
// the one into the other or names the message that refuses it.
#include <cstdint>
#include <string>

// Kind bits of the six kind buttons.
enum : int {
  kSearchKindPlan = 1,
  kSearchKindSchedule = 2,
  kSearchKindMemo = 4,
  kSearchKindAction = 8,
  kSearchKindAddress = 16,
  kSearchKindDocument = 32,
};

// The check-state buttons.
enum class ESearchCheck { None, Unchecked, Checked, All };

// The refusal of a keyword holding a character the records' code page
// cannot hold (no record can contain it: the entry windows store it as "?").
// A message of this module's own, shown by its text.
inline constexpr int kSearchMsgBadKeyword = -1;
inline constexpr const char* kSearchBadKeywordText = "キーワードに検索できない文字が含まれています。";

struct CSearchForm {
  bool useKeyword1 = true;
  bool useKeyword2 = false;
  std::string keyword1;  // UTF-8, as typed
  std::string keyword2;
  bool joinAnd = false;  // "かつ"; else "または"
  int kinds = 0;         // kSearchKind bits
  ESearchCheck check = ESearchCheck::All;
  bool usePeriod = false;
  int32_t fromDay = 0;  // yyyymmdd, 0 = no date
  int32_t toDay = 0;
  bool useBox = false;
  int32_t chosenBox = 0;  // the box of the box list, 0 = none
};

struct CSearchSettings {
  int keywordMode = 0;  // 0 none, 1 one keyword, 2 two keywords
  std::string keyword1;  // CP932
  std::string keyword2;
  bool joinAnd = false;
  int kinds = 0;
  ESearchCheck check = ESearchCheck::All;
  int32_t fromDay = 0;  // yyyymmdd; both 0 when the period is not used
  int32_t toDay = 0;
  int32_t box = 0;  // the box searched in, 0 = the kinds' own folders
};

struct CSearchCheckResult {
  int message = 0;  // 0 accepted; 742, 744, 740, 743 or kSearchMsgBadKeyword
  CSearchSettings settings;
};

// Checks the form in the order keywords, box, kinds and check state,
// period; the first refusal wins.
CSearchCheckResult CheckSearchForm(const CSearchForm& form);
