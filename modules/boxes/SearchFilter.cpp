/*
 * Builds a search's filter string from up to three parts: keywords, check state and period. A part
 * that sets no condition comes back empty and is dropped before joining, so no stray operator is
 * left. The parts are text only; nothing here runs the search.
 */
#include "SearchFilter.h"

#include "FilterValue.h"

#include <cstdio>
#include <vector>

namespace {

struct CField {
  const char* code;
  bool byReading;
};

// NAME and OFCE appear twice where they are searched, once as written and once by reading, so a
// match in either form finds the record.
std::vector<CField> FieldsOf(ESearchGroup group) {
  switch (group) {
    case ESearchGroup::MemoField: return {{"MEMO", false}};
    case ESearchGroup::Memos: return {{"MEMO", false}, {"CLAS", false}};
    case ESearchGroup::Addresses:
      return {{"NAME", false}, {"NAME", true}, {"OFCE", false}, {"OFCE", true},
              {"ADR2", false}, {"ADR1", false}, {"CRMK", false}, {"RMRK", false}};
    case ESearchGroup::Documents: return {{"FLNM", false}};
    case ESearchGroup::Box:
      return {{"MEMO", false}, {"CLAS", false}, {"NAME", false}, {"NAME", true}, {"OFCE", false}, {"OFCE", true},
              {"ADR2", false}, {"ADR1", false}, {"CRMK", false}, {"RMRK", false}, {"FLNM", false}};
  }
  return {};
}

std::string KeywordPart(const CSearchSettings& s, ESearchGroup group) {
  if (s.keywordMode == 0) return {};
  const std::string k1 = QuoteFilterValue(s.keyword1);
  const std::string k2 = QuoteFilterValue(s.keyword2);
  const char* join = s.joinAnd ? " && " : " || ";
  const std::vector<CField> fields = FieldsOf(group);
  std::string part;
  for (const CField& f : fields) {
    if (!part.empty()) part += " || ";
    part += '(';
    part += f.code;
    part += f.byReading ? " ACSYStringBinary ((?=" : " ACSStringBinary ((?=";
    part += k1;
    // The first keyword's condition is closed here and the second opened; the shared ending below
    // then closes whichever came last, so both modes balance.
    if (s.keywordMode == 2) {
      part += ')';
      part += join;
      part += "(?=";
      part += k2;
    }
    part += ")))";
  }
  // Without this pair of parentheses the && that joins the check or period part would stand beside
  // the bare || between the fields.
  return fields.size() > 1 ? "(" + part + ")" : part;
}

std::string CheckPart(ESearchCheck check) {
  switch (check) {
    case ESearchCheck::Unchecked: return R"((MARK ACSBit ((=="0"))))";
    case ESearchCheck::Checked: return R"((MARK ACSBit ((=="1"))))";
    default: return {};
  }
}

std::string Day(int32_t yyyymmdd) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", static_cast<int>(yyyymmdd));
  return text;
}

// A day of 0 leaves that end open. Both ends are inclusive: from and to 20240105 cover
// 20240105000000 to 20240105235959.
std::string PeriodPart(int32_t from, int32_t to) {
  if (from != 0 && to != 0)
    return "(TCDY ACSStringBinary ((>=\"" + Day(from) + "000000\") && (<=\"" + Day(to) + "235959\")))";
  if (from != 0) return "(TCDY ACSStringBinary ((>=\"" + Day(from) + "000000\")))";
  if (to != 0) return "(TCDY ACSStringBinary ((<=\"" + Day(to) + "235959\")))";
  return {};
}

}  // namespace

bool BuildSearchFilter(const CSearchSettings& settings, ESearchGroup group, std::string* filter) {
  std::vector<std::string> parts;
  for (std::string part : {KeywordPart(settings, group), CheckPart(settings.check),
                           PeriodPart(settings.fromDay, settings.toDay)}) {
    if (!part.empty()) parts.push_back(std::move(part));
  }
  std::string whole;
  for (const std::string& part : parts) {
    if (!whole.empty()) whole += " && ";
    whole += part;
  }
  *filter = parts.size() > 1 ? "(" + whole + ")" : whole;
  // The limit counts bytes after quoting, outer parentheses included; exactly 4096 still passes.
  return filter->size() <= kSearchFilterMax;
}
