// Evaluation of a parsed filter on one record, and the period bounds an index
// may use in its place (rules in Filter.h).
#include "Filter.h"

#include "CodePage.h"
#include "DateKey.h"
#include "FilterTree.h"
#include "ReadingCollation.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace filter_detail;

namespace {

// Unsigned byte order, whatever the signedness of char.
int CompareBytes(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  if (n != 0) {
    if (int c = std::memcmp(a.data(), b.data(), n); c != 0) return c < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Decimal texts as numbers: leading zeros dropped, then the longer is larger.
int CompareDecimal(std::string_view a, std::string_view b) {
  auto strip = [](std::string_view s) {
    const size_t nonZero = s.find_first_not_of('0');
    return nonZero == std::string_view::npos ? std::string_view{} : s.substr(nonZero);
  };
  a = strip(a);
  b = strip(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return CompareBytes(a, b);
}

std::string_view TextPart(std::string_view stored) { return stored.substr(0, stored.find('\0')); }

std::string_view ReadingPart(std::string_view stored) {
  const size_t nul = stored.find('\0');
  if (nul == std::string_view::npos) return {};
  return TextPart(stored.substr(nul + 1));
}

// needle occurs in text starting on a character boundary of text and ending
// on one. pos only ever stands on boundaries, stepping a character at a time.
bool ContainsWholeChars(std::string_view text, std::string_view needle) {
  for (size_t pos = 0; pos + needle.size() <= text.size(); pos += Cp932CharLength(text, pos)) {
    if (text.compare(pos, needle.size(), needle) != 0) continue;
    size_t end = pos;
    while (end < pos + needle.size()) end += Cp932CharLength(text, end);
    if (end == pos + needle.size()) return true;
  }
  return false;
}

bool CompareOrder(Cmp cmp, int order) {
  switch (cmp) {
    case Cmp::GreaterEq: return order >= 0;
    case Cmp::LessEq: return order <= 0;
    case Cmp::Greater: return order > 0;
    case Cmp::Equal: return order == 0;
    case Cmp::Contains: break;
  }
  return false;
}

bool CompareText(Cmp cmp, std::string_view text, std::string_view value, bool numeric) {
  if (cmp == Cmp::Contains) return ContainsWholeChars(text, value);
  return CompareOrder(cmp, numeric ? CompareDecimal(text, value) : CompareBytes(text, value));
}

// The order of raw, normalised to 14 digits as NormaliseDate14 does, against
// a 14-digit key, without building the normalised text (this runs once per
// record and condition); nullopt when raw is no date.
std::optional<int> CompareAsDate14(std::string_view raw, bool asEnd, std::string_view key) {
  if ((raw.size() != 8 && raw.size() != 14) || !AllDigits(raw)) return std::nullopt;
  const int order = CompareBytes(raw, key.substr(0, raw.size()));
  if (order != 0 || raw.size() == 14) return order;
  return CompareBytes(asEnd ? "235959" : "000000", key.substr(8));
}

bool CompareDate(const Condition& cond, std::string_view raw, bool asEnd) {
  if (cond.cmp == Cmp::Contains) return ContainsWholeChars(raw, cond.value);
  const auto first = CompareAsDate14(raw, asEnd, cond.first14);
  if (!first) return false;
  switch (cond.cmp) {
    case Cmp::GreaterEq: return *first >= 0;
    case Cmp::LessEq: return *CompareAsDate14(raw, asEnd, cond.last14) <= 0;
    case Cmp::Greater: return *CompareAsDate14(raw, asEnd, cond.last14) > 0;
    case Cmp::Equal: return *first >= 0 && *CompareAsDate14(raw, asEnd, cond.last14) <= 0;
    case Cmp::Contains: break;
  }
  return false;
}

bool MatchCondition(const Term& term, const Condition& cond, std::string_view stored) {
  std::string_view text;
  switch (term.op) {
    case Operator::PeriodBegin: text = SplitPeriod(stored).first; break;
    case Operator::PeriodEnd: {
      // A period without an end ends on its start.
      const auto [start, end] = SplitPeriod(stored);
      text = end.empty() ? start : end;
      break;
    }
    case Operator::Ctime:
    case Operator::StringBinary:
    case Operator::Bit: text = TextPart(stored); break;
    case Operator::YString:
    case Operator::YStringBinary: text = ReadingPart(stored); break;
  }
  if (text.empty()) return false;
  if (IsDateOperator(term.op)) return CompareDate(cond, text, term.op == Operator::PeriodEnd);
  if (term.op == Operator::YString && cond.cmp != Cmp::Contains) {
    // Readings order as the address book sorts them, not by their bytes.
    const std::string reading(text);
    return CompareOrder(cond.cmp, CompareReading(reading.c_str(), cond.value.c_str()));
  }
  const bool numeric = term.code == "IDID" && AllDigits(text) && AllDigits(cond.value);
  return CompareText(cond.cmp, text, cond.value, numeric);
}

// Left to right, no precedence; a side whose result cannot change the outcome
// is not evaluated.
template <typename Item, typename Eval>
bool EvalChain(const std::vector<Item>& items, const std::vector<Join>& joins, Eval eval) {
  bool result = eval(items[0]);
  for (size_t i = 1; i < items.size(); ++i) {
    if (joins[i - 1] == Join::And) result = result && eval(items[i]);
    else result = result || eval(items[i]);
  }
  return result;
}

bool MatchNode(const Node& node, const CFilter::FieldLookup& lookup) {
  if (const auto* term = std::get_if<Term>(&node.content)) {
    const auto stored = lookup(term->code);
    if (!stored) return false;
    return EvalChain(term->conditions, term->joins,
                     [&](const Condition& c) { return MatchCondition(*term, c, *stored); });
  }
  const auto& group = std::get<Group>(node.content);
  return EvalChain(group.items, group.joins,
                   [&](const std::unique_ptr<Node>& n) { return MatchNode(*n, lookup); });
}

// ---- period bounds ----

using Bound = std::optional<std::string>;
using Bounds = CFilter::PeriodBounds;

Bound Tighter(const Bound& a, const Bound& b, bool takeMax) {
  if (!a) return b;
  if (!b) return a;
  return (takeMax ? *a >= *b : *a <= *b) ? a : b;
}
// Kept only when both sides bound the field; then the looser of the two.
Bound Looser(const Bound& a, const Bound& b, bool takeMax) {
  if (!a || !b) return std::nullopt;
  return (takeMax ? *a >= *b : *a <= *b) ? a : b;
}

Bounds Combine(const Bounds& a, const Bounds& b, Join join) {
  auto pick = join == Join::And ? Tighter : Looser;
  // Lower bounds: And keeps the larger, Or the smaller; upper bounds the reverse.
  const bool andJoin = join == Join::And;
  return {pick(a.beginMin, b.beginMin, andJoin), pick(a.beginMax, b.beginMax, !andJoin),
          pick(a.endMin, b.endMin, andJoin), pick(a.endMax, b.endMax, !andJoin)};
}

Bounds ConditionBounds(const Term& term, const Condition& cond) {
  Bound min, max;
  switch (cond.cmp) {
    case Cmp::GreaterEq: min = cond.first14; break;
    case Cmp::Greater: min = cond.last14; break;  // strictly after: inclusive bound is still safe
    case Cmp::LessEq: max = cond.last14; break;
    case Cmp::Equal: min = cond.first14; max = cond.last14; break;
    case Cmp::Contains: break;
  }
  if (term.op == Operator::PeriodBegin) return {min, max, {}, {}};
  return {{}, {}, min, max};
}

template <typename Item, typename BoundsOf>
Bounds ChainBounds(const std::vector<Item>& items, const std::vector<Join>& joins, BoundsOf boundsOf) {
  Bounds result = boundsOf(items[0]);
  for (size_t i = 1; i < items.size(); ++i) result = Combine(result, boundsOf(items[i]), joins[i - 1]);
  return result;
}

Bounds NodeBounds(const Node& node) {
  if (const auto* term = std::get_if<Term>(&node.content)) {
    if (term->code != "TIME" || (term->op != Operator::PeriodBegin && term->op != Operator::PeriodEnd))
      return {};
    return ChainBounds(term->conditions, term->joins,
                       [&](const Condition& c) { return ConditionBounds(*term, c); });
  }
  const auto& group = std::get<Group>(node.content);
  return ChainBounds(group.items, group.joins, [](const std::unique_ptr<Node>& n) { return NodeBounds(*n); });
}

// ---- required words ----

using Words = std::optional<std::vector<std::string>>;

// Either side's words will do for "&&" (the fewer, the better the test);
// "||" needs both sides' words together.
Words JoinWords(Words a, Words b, Join join) {
  if (join == Join::And) {
    if (!a) return b;
    if (!b) return a;
    return a->size() <= b->size() ? a : b;
  }
  if (!a || !b) return std::nullopt;
  for (std::string& w : *b)
    if (std::find(a->begin(), a->end(), w) == a->end()) a->push_back(std::move(w));
  return a;
}

template <typename Item, typename WordsOf>
Words ChainWords(const std::vector<Item>& items, const std::vector<Join>& joins, WordsOf wordsOf) {
  Words result = wordsOf(items[0]);
  for (size_t i = 1; i < items.size(); ++i) result = JoinWords(std::move(result), wordsOf(items[i]), joins[i - 1]);
  return result;
}

}  // namespace

namespace filter_detail {

std::optional<std::vector<std::string>> RequiredWords(const Node& node) {
  if (const auto* term = std::get_if<Term>(&node.content)) {
    return ChainWords(term->conditions, term->joins, [](const Condition& c) -> Words {
      // An empty word is in every text: it asks nothing.
      if (c.cmp != Cmp::Contains || c.value.empty()) return std::nullopt;
      return std::vector<std::string>{c.value};
    });
  }
  const auto& group = std::get<Group>(node.content);
  return ChainWords(group.items, group.joins, [](const std::unique_ptr<Node>& n) { return RequiredWords(*n); });
}

}  // namespace filter_detail

namespace {

bool HoldsAnyWord(std::string_view body, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (body.find(w) != std::string_view::npos) return true;
  return false;
}

}  // namespace

bool CFilter::Matches(const FieldLookup& lookup) const { return MatchNode(*m_root, lookup); }

bool CFilter::MayMatchBytes(std::string_view body) const { return !m_words || HoldsAnyWord(body, *m_words); }

CFilter::PeriodBounds CFilter::TimeBounds() const { return NodeBounds(*m_root); }

bool CFilter::OnlyBoundsTheStart() const {
  const Node* node = m_root.get();
  while (const auto* group = std::get_if<Group>(&node->content)) {
    if (group->items.size() != 1) return false;
    node = group->items.front().get();
  }
  const Term& term = std::get<Term>(node->content);
  if (term.code != "TIME" || term.op != Operator::PeriodBegin) return false;
  for (Join join : term.joins)
    if (join != Join::And) return false;
  for (const Condition& c : term.conditions)
    if (c.cmp != Cmp::GreaterEq && c.cmp != Cmp::LessEq && c.cmp != Cmp::Equal) return false;
  return true;
}
