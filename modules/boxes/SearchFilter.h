#pragma once
// The filter strings of a search (the engine's grammar: outside/engine/
// Filter.h), one per group of folders: the keyword part over the group's
// fields, the check part and the period part, joined with " && ".
//
//   keyword term   (CODE ACSStringBinary ((?="kw")))             one keyword
//                  (CODE ACSStringBinary ((?="k1") && (?="k2")))  two, "かつ"
//                  (CODE ACSStringBinary ((?="k1") || (?="k2")))  two, "または"
//                  ACSYStringBinary in place of ACSStringBinary for a field
//                  searched by its reading
//   keyword part   the group's terms joined with " || ", in one pair of
//                  parentheses for the groups of more than one field
//   check part     (MARK ACSBit ((=="0")))  or  (MARK ACSBit ((=="1")))
//   period part    (TCDY ACSStringBinary ((>="yyyymmdd000000")))  from only
//                  (TCDY ACSStringBinary ((<="yyyymmdd235959")))  to only
//                  (TCDY ACSStringBinary ((>="..000000") && (<="..235959")))
//   whole filter   one part as it is; two or three in one pair of
//                  parentheses; none: empty (every record matches)
//
// A keyword goes in through QuoteFilterValue, so a quote or a backslash in
// it is looked for as it stands and never ends the value.
#include "SearchSettings.h"

#include <string>

enum class ESearchGroup {
  MemoField,  // plans, milestones, detail plans, schedules, action items: MEMO
  Memos,      // MEMO, CLAS
  Addresses,  // names and readings, companies, addresses, remarks
  Documents,  // FLNM
  Box,        // one file box: every field above
};

// The longest filter the engine is given; a longer one refuses the search (739).
inline constexpr size_t kSearchFilterMax = 4096;

// The group's filter into *filter; false when it is longer than
// kSearchFilterMax (*filter then holds it all the same).
bool BuildSearchFilter(const CSearchSettings& settings, ESearchGroup group, std::string* filter);
